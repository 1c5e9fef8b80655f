<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>DriveChooser</name>
    <message>
        <source>Which folder or disk image file is the Windows 95 drive %1? A folder may be a copied drive or a mounted FAT volume.</source>
        <translation>Which folder or disk image file is the Windows 95 drive %1? A folder may be a copied drive or a mounted FAT volume.</translation>
    </message>
    <message>
        <source>Opened &amp;lately:</source>
        <translation>Opened &amp;lately:</translation>
    </message>
    <message>
        <source>&amp;Folder or image file:</source>
        <translation>&amp;Folder or image file:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Browse for a fol&amp;der...</source>
        <translation>Browse for a fol&amp;der...</translation>
    </message>
    <message>
        <source>Browse for an &amp;image...</source>
        <translation>Browse for an &amp;image...</translation>
    </message>
    <message>
        <source>Windows 95 drive folder</source>
        <translation>Windows 95 drive folder</translation>
    </message>
    <message>
        <source>Windows 95 disk image</source>
        <translation>Windows 95 disk image</translation>
    </message>
    <message>
        <source>Disk images (*.img *.ima *.vfd *.qcow2 *.vdi *.vhd *.vhdx *.vmdk);;All files (*)</source>
        <translation>Disk images (*.img *.ima *.vfd *.qcow2 *.vdi *.vhd *.vhdx *.vmdk);;All files (*)</translation>
    </message>
    <message>
        <source>%1 cannot be drive %2: %3.</source>
        <translation>%1 cannot be drive %2: %3.</translation>
    </message>
    <message>
        <source>%1 has no %2 in its root: it may not be a Windows 95 boot drive.</source>
        <translation>%1 has no %2 in its root: it may not be a Windows 95 boot drive.</translation>
    </message>
    <message>
        <source>Choose &amp;Again</source>
        <translation>Choose &amp;Again</translation>
    </message>
    <message>
        <source>Open &amp;Anyway</source>
        <translation>Open &amp;Anyway</translation>
    </message>
</context>
<context>
    <name>MessageDlg</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TMultPageDlg</name>
    <message>
        <source>Tovaki</source>
        <translation>Tovaki</translation>
    </message>
    <message>
        <source>WindowsVersion</source>
        <translation>WindowsVersion</translation>
    </message>
    <message>
        <source>Windows Version</source>
        <translation>Windows Version</translation>
    </message>
    <message>
        <source>BootDelay:</source>
        <translation>BootDelay:</translation>
    </message>
    <message>
        <source>(sec)</source>
        <translation>(sec)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save Configuration</source>
        <translation>Save Configuration</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Quit Configuration Menu</source>
        <translation>Quit Configuration Menu</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Show Help</source>
        <translation>Show Help</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Reboot</translation>
    </message>
    <message>
        <source>Reboot System</source>
        <translation>Reboot System</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Windows 95 Startup Menu</source>
        <translation>Windows 95 Startup Menu</translation>
    </message>
    <message>
        <source>Microsoft Windows 95 Startup menu </source>
        <translation>Microsoft Windows 95 Startup menu </translation>
    </message>
    <message>
        <source>1. Normal</source>
        <translation>1. Normal</translation>
    </message>
    <message>
        <source>標準ブート</source>
        <translation>Normal start</translation>
    </message>
    <message>
        <source>2. Logged(\BOOTLOG.TXT)</source>
        <translation>2. Logged(\BOOTLOG.TXT)</translation>
    </message>
    <message>
        <source>標準ブート ＋ BootLog.txt 記録</source>
        <translation>Normal start, logged in BootLog.txt</translation>
    </message>
    <message>
        <source>3. Safe mode</source>
        <translation>3. Safe mode</translation>
    </message>
    <message>
        <source>セーフモード</source>
        <translation>Safe mode</translation>
    </message>
    <message>
        <source>4. Safe mode with network support</source>
        <translation>4. Safe mode with network support</translation>
    </message>
    <message>
        <source>セーフモード ＋ ネットワーク機能ON</source>
        <translation>Safe mode with network support</translation>
    </message>
    <message>
        <source>5. Step-by-Step confirmation</source>
        <translation>5. Step-by-Step confirmation</translation>
    </message>
    <message>
        <source>Step-by-Step 起動</source>
        <translation>Step-by-step start</translation>
    </message>
    <message>
        <source>6. Command prompt only</source>
        <translation>6. Command prompt only</translation>
    </message>
    <message>
        <source>95 Command Prompt 起動</source>
        <translation>Start the Windows 95 command prompt</translation>
    </message>
    <message>
        <source>7. Safe mode with command prompt only</source>
        <translation>7. Safe mode with command prompt only</translation>
    </message>
    <message>
        <source>セーフモードで 95 Command Prompt 起動</source>
        <translation>Windows 95 command prompt in safe mode</translation>
    </message>
    <message>
        <source>8. Previous version of MS-DOS</source>
        <translation>8. Previous version of MS-DOS</translation>
    </message>
    <message>
        <source>Windows95 以前の MS-DOS で起動</source>
        <translation>Start the MS-DOS that came before Windows 95</translation>
    </message>
    <message>
        <source>起動モード</source>
        <translation>Startup mode</translation>
    </message>
    <message>
        <source>Windows95</source>
        <translation>Windows95</translation>
    </message>
    <message>
        <source>以前のDOS</source>
        <translation>Previous DOS</translation>
    </message>
    <message>
        <source>起動メニュー</source>
        <translation>Startup menu</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>非表示</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>ファンクションキー</source>
        <translation>Function keys</translation>
    </message>
    <message>
        <source>有効</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>無効</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Windows95起動</source>
        <translation>Start Windows</translation>
    </message>
    <message>
        <source>Command Prompt</source>
        <translation>Command Prompt</translation>
    </message>
    <message>
        <source>ドライブスペースドライバ読込</source>
        <translation>Load DriveSpace driver</translation>
    </message>
    <message>
        <source>ダブルスペースドライバ読込</source>
        <translation>Load DoubleSpace driver</translation>
    </message>
    <message>
        <source>DoubleBuffer</source>
        <translation>DoubleBuffer</translation>
    </message>
    <message>
        <source>ネットワーク</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>起動ロゴ</source>
        <translation>Startup logo</translation>
    </message>
    <message>
        <source>起動の警告</source>
        <translation>Startup warning</translation>
    </message>
    <message>
        <source>Command.com,Drvspace.bin共有ﾒﾓﾘ ﾄｯﾌﾟ</source>
        <translation>Command.com,Drvspace.bin at memory top</translation>
    </message>
    <message>
        <source>ロードする</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>ロードしない</source>
        <translation>Don&apos;t load</translation>
    </message>
    <message>
        <source>ロゴ (&quot;Starting Windows 95&quot;) 待機秒数</source>
        <translation>Seconds to wait at &quot;Starting Windows 95&quot;</translation>
    </message>
    <message>
        <source>  再起動しますか？  </source>
        <translation>  Restart the computer?  </translation>
    </message>
    <message>
        <source>再起動できません</source>
        <translation>Cannot restart the computer.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Win %1</source>
        <translation>Win %1</translation>
    </message>
</context>
<context>
    <name>Tovaki</name>
    <message>
        <source>Could not read %1 on drive %2: %3.

The dialog shows the default settings, and Save is off.</source>
        <translation>Could not read %1 on drive %2: %3.

The dialog shows the default settings, and Save is off.</translation>
    </message>
</context>
<context>
    <name>bootopts</name>
    <message>
        <source>Could not save %1</source>
        <translation>Could not save %1</translation>
    </message>
</context>
<context>
    <name>vcl</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>win::helpviewer::HelpWindow</name>
    <message>
        <source>目次 / Contents</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>← 戻る / Back</source>
        <translation>← Back</translation>
    </message>
    <message>
        <source>進む / Forward →</source>
        <translation>Forward →</translation>
    </message>
</context>
</TS>
