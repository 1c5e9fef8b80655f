<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: no such file; nothing was written</source>
        <translation>%1: ファイルが見つかりません (何も書き込んでいません)</translation>
    </message>
    <message>
        <source>%1: no such file; the defaults are shown</source>
        <translation>%1: ファイルが見つかりません (既定値を表示しています)</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>書き込みエラー: %1</translation>
    </message>
    <message>
        <source>Usage: tovaki [OPTION]... [QT OPTION]... [PATH]
Edits the start-up options of Windows 95: the section [Options] of MSDOS.SYS
on its boot drive. The dialog needs a graphical session; --print and --set
work without one.

The Windows 95 machine:
  PATH                   the same as --drive C=PATH (A: and boot drive A:
                         for a PC-98 disk)
</source>
        <translation>使い方: tovaki [オプション]... [Qt のオプション]... [PATH]
Windows 95 の起動オプション (起動ドライブにある MSDOS.SYS の
[Options] セクション) を編集します。ダイアログにはグラフィカルな
セッションが必要です。--print と --set はそれがなくても使えます。

Windows 95 のマシン:
  PATH                   --drive C=PATH と同じです (PC-98 のディスクでは
                         A: になり、起動ドライブも A: になります)
</translation>
    </message>
    <message>
        <source>  --ask-drive            when the boot drive is not given, or cannot be
                         used, ask for it in a window that offers the
                         recent drives
</source>
        <translation>  --ask-drive            起動ドライブが指定されていないか、使えないとき、
                         最近使ったドライブを示すウィンドウで尋ねます
</translation>
    </message>
    <message>
        <source>  --boot-drive X         the drive Windows booted from (default: C)
</source>
        <translation>  --boot-drive X         Windows を起動したドライブ (既定: C)
</translation>
    </message>
    <message>
        <source>  --windows-version M.N  the Windows version reported, major and minor as
                         numbers 0 to 255: 3.95 is Windows 95, 3.10 is
                         Windows 3.1; below 3.95 the options file is
                         MSDOS.W40 (default: 3.95)
</source>
        <translation>  --windows-version M.N  報告する Windows のバージョン。メジャーと
                         マイナーを 0 から 255 までの数で指定します。
                         3.95 は Windows 95、3.10 は Windows 3.1 です。
                         3.95 より前ではオプション ファイルは MSDOS.W40
                         です (既定: 3.95)
</translation>
    </message>
    <message>
        <source>  --                     what follows is the PATH, even when it starts with -
</source>
        <translation>  --                     これ以降は - で始まっていても PATH です
</translation>
    </message>
    <message>
        <source>  -h, --help             show this help and exit
</source>
        <translation>  -h, --help             このヘルプを表示して終了します
</translation>
    </message>
    <message>
        <source>  --version              show the version and exit
</source>
        <translation>  --version              バージョンを表示して終了します
</translation>
    </message>
    <message>
        <source>  --print                print the fifteen options as Key=value lines (the
                         number the file holds, the default for a missing
                         entry) and exit
</source>
        <translation>  --print                15 個のオプションを Key=value の行で出力して
                         終了します (ファイルにある数値、項目がなければ
                         既定値)
</translation>
    </message>
    <message>
        <source>  --set KEY=VALUE        write the entry KEY (repeatable: in order, in one
                         access, only the entries given); keys without
                         regard to case; flags %1 or %2, the menu entry %3 to
                         %4, the delays %5 to %6; with --print, the result
                         is printed
</source>
        <translation>  --set KEY=VALUE        項目 KEY を書き込みます (何度でも指定できます。
                         指定した順に、1 回のアクセスで、指定した項目
                         だけを書き込みます)。キーの大文字と小文字は
                         区別しません。フラグは %1 または %2、メニュー項目は
                         %3 から %4、待ち時間は %5 から %6 です。--print と
                         一緒に指定すると結果を出力します
</translation>
    </message>
    <message>
        <source>the dialog needs a graphical session (%1); --print and --set work without one</source>
        <translation>ダイアログにはグラフィカルなセッションが必要です (%1)。--print と --set はそれがなくても使えます</translation>
    </message>
    <message>
        <source>neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>DISPLAY も WAYLAND_DISPLAY も設定されていません</translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY が設定されていません</translation>
    </message>
    <message>
        <source>the display %1 cannot be opened</source>
        <translation>ディスプレイ %1 を開けません</translation>
    </message>
    <message>
        <source>no display can be opened</source>
        <translation>開けるディスプレイがありません</translation>
    </message>
    <message>
        <source>An option that takes a value also takes the form --option=VALUE.

Save writes the options into MSDOS.SYS. Reboot writes them first (when Save
is offered), then asks whether to restart; Cancel there leaves them written.
Every save that changes the file first keeps the file it replaces, with its
attributes, in $XDG_STATE_HOME/tovaki/history (~/.local/state/tovaki/history),
the last 50 of each drive; --history lists them, --restore puts one back.
For the whole image, copy it first or, for a qcow2 image, take a snapshot
(qemu-img snapshot -c before win95.qcow2; -a before goes back to it).

From a script, with no window and no display needed:
</source>
        <translation>値を取るオプションは --オプション=値 の形でも指定できます。

[Save] はオプションを MSDOS.SYS に書き込みます。[Reboot] は先に
書き込み ([Save] が使えるとき)、それから再起動するかどうかを尋ねます。
そこで [ｷｬﾝｾﾙ] を押しても、書き込んだ内容は残ります。
ファイルを変える保存はどれも、置き換えるファイルを属性ごと先に
$XDG_STATE_HOME/tovaki/history (~/.local/state/tovaki/history) に
残します (ドライブごとに最新の 50 個)。--history で一覧を表示し、
--restore で元に戻せます。イメージ全体は先にコピーするか、qcow2
イメージならスナップショットを作ってください (qemu-img snapshot
-c before win95.qcow2。-a before で元に戻せます)。

スクリプトから (ウィンドウもディスプレイも不要):
</translation>
    </message>
    <message>
        <source>  --history              list the copies kept of the options file, the
                         latest first: number, time, the entries that save
                         changed
</source>
        <translation>  --history              残っているオプション ファイルのコピーを新しい
                         順に一覧表示します (番号、日時、その保存で
                         変わった項目)
</translation>
    </message>
    <message>
        <source>  --restore [N]          put copy N back (default 1, the file the latest save
                         replaced), byte for byte with its attributes; the
                         file it replaces is kept in its turn
</source>
        <translation>  --restore [N]          コピー N (既定は 1、最後の保存が置き換えた
                         ファイル) を属性ごと、1 バイトも違えずに書き
                         戻します。置き換えられるファイルも同じように
                         残します
</translation>
    </message>
    <message>
        <source>the copies kept cannot be read: %1</source>
        <translation>残っているコピーを読めません: %1</translation>
    </message>
    <message>
        <source>%1: no copy is kept; nothing was written</source>
        <translation>%1: コピーが残っていません (何も書き込んでいません)</translation>
    </message>
    <message>
        <source>%1: no copy of that number is kept; nothing was written</source>
        <translation>%1: その番号のコピーは残っていません (何も書き込んでいません)</translation>
    </message>
    <message>
        <source>(no option changed)</source>
        <translation>(変わったオプションはありません)</translation>
    </message>
    <message>
        <source>%1: no copy is kept</source>
        <translation>%1: コピーは残っていません</translation>
    </message>
    <message>
        <source>  Exit status: 0 done, --print on a drive without the options file too (it
  prints the defaults and says so on standard error); 1 --set on a drive
  without the file (nothing is written), --restore of a copy not kept, a
  drive not ready or a failed write; 2 a bad argument.

Examples:
  tovaki /mnt/win95
  tovaki --drive C=win95.img
  tovaki --drive C=disk.img@1 --restart-command &quot;virsh start win95&quot;
    (edit the disk of the powered-off machine; Reboot then starts it)
  tovaki --drive C=/srv/win31 --windows-version 3.10
  tovaki --drive C=win95.qcow2 --print
  tovaki --domain win95 --set BootMenu=1
  tovaki ~/VirtualBox\ VMs/Windows\ 95/Windows\ 95.vbox
  tovaki --drive C=win95.img --set BootMenu=1 --set BootMenuDelay=5
  tovaki --drive C=win95.img --history
  tovaki --drive C=win95.img --restore 2

Qt&apos;s own options (-platform, -style, -display ...) are accepted as well.
</source>
        <translation>  終了ステータス: 0 完了。オプション ファイルのないドライブでの --print
  も 0 です (既定値を出力し、そのことを標準エラー出力に書きます)。
  1 ファイルのないドライブでの --set (何も書き込みません)、残っていない
  コピーの --restore、ドライブの準備ができていない、または書き込みに
  失敗した。2 引数が正しくない。

例:
  tovaki /mnt/win95
  tovaki --drive C=win95.img
  tovaki --drive C=disk.img@1 --restart-command &quot;virsh start win95&quot;
    (電源の切れたマシンのディスクを編集します。[Reboot] でマシンを
    起動します)
  tovaki --drive C=/srv/win31 --windows-version 3.10
  tovaki --drive C=win95.qcow2 --print
  tovaki --domain win95 --set BootMenu=1
  tovaki ~/VirtualBox\ VMs/Windows\ 95/Windows\ 95.vbox
  tovaki --drive C=win95.img --set BootMenu=1 --set BootMenuDelay=5
  tovaki --drive C=win95.img --history
  tovaki --drive C=win95.img --restore 2

Qt 自身のオプション (-platform、-style、-display など) も使えます。
</translation>
    </message>
    <message>
        <source>  --drive X=PATH         drive X: is the host directory PATH (a copied drive
                         or a mounted FAT volume) or the disk image file
                         PATH; PATH@N is partition N (1 to 4, 1 to 16 on a
                         PC-98 disk) of a whole-disk image; repeatable
                         (default: with no drive given at all, C: is the
                         current directory; a drive not given is not
                         ready). An image is raw, an emulator&apos;s HDI, HDX or
                         NHD disk, or qcow2, VDI, VHD, VHDX, VMDK, Parallels
                         or QED, told from its bytes; the last seven are
                         served by qemu-nbd (package qemu-utils). PATH may
                         also be a disk or card in a reader (/dev/sdb,
                         /dev/sdb1), opened only while it is not mounted,
                         or a machine&apos;s file: VirtualBox (.vbox), VMware
                         (.vmx) or 86Box (86box.cfg), whose boot disk is
                         opened; Reboot then starts the machine with its
                         own program (VBoxManage, vmrun, 86Box)
</source>
        <translation>  --drive X=PATH         ドライブ X: をホストのフォルダ PATH (ドライブを
                         コピーしたものか、マウントした FAT ボリューム)
                         またはディスク イメージ ファイル PATH にします。
                         PATH@N はディスク全体のイメージのパーティション
                         N (1 から 4、PC-98 のディスクでは 1 から 16)
                         です。何度でも指定できます (既定: ドライブを
                         1 つも指定しなければ C: がカレント フォルダに
                         なり、指定しなかったドライブは準備ができていない
                         状態になります)。イメージの形式は raw、
                         エミュレータの HDI、HDX、NHD のディスク、または
                         qcow2、VDI、VHD、VHDX、VMDK、Parallels、QED で、
                         中身から判別します。最後の 7 つは qemu-nbd
                         (パッケージ qemu-utils) を通して読み書きします。
                         PATH はカード リーダーのディスクやカード
                         (/dev/sdb、/dev/sdb1。マウントしていないときだけ
                         開きます)、またはマシンのファイル (VirtualBox の
                         .vbox、VMware の .vmx、86Box の 86box.cfg) でも
                         よく、そのときはマシンの起動ディスクを開きます。
                         [Reboot] はマシン自身のプログラム (VBoxManage、
                         vmrun、86Box) でマシンを起動します
</translation>
    </message>
    <message>
        <source>  -d, --domain NAME      the boot drive is the boot disk of the libvirt
                         domain NAME (as virsh names it), which must be shut
                         off; Reboot then starts the domain
</source>
        <translation>  -d, --domain NAME      起動ドライブを libvirt のドメイン NAME (virsh と
                         同じ名前) の起動ディスクにします。ドメインは電源が
                         切れている必要があります。[Reboot] はドメインを
                         起動します
</translation>
    </message>
    <message>
        <source>  -c, --connect URI      the libvirt connection of --domain (default: as
                         virsh&apos;s, LIBVIRT_DEFAULT_URI included)
</source>
        <translation>  -c, --connect URI      --domain の libvirt 接続先 (既定: virsh と同じ。
                         LIBVIRT_DEFAULT_URI も使います)
</translation>
    </message>
    <message>
        <source>  --restart-command CMD  what restarting the machine runs, split into words
                         as a shell would and run without a shell; exit
                         status 0 means the machine is restarting (default:
                         the start of the domain or machine&apos;s file named;
                         else none: Reboot then says it cannot restart, and
                         nothing is restarted, this computer least of all)
</source>
        <translation>  --restart-command CMD  マシンを再起動するときに実行するコマンド。
                         シェルと同じように単語に分け、シェルを通さずに
                         実行します。終了ステータス 0 はマシンが再起動中
                         であることを表します (既定: 指定したドメインや
                         マシンのファイルの起動。それもなければなし。
                         このときは [Reboot] が再起動できないことを伝え、
                         何も再起動しません。このコンピュータも再起動
                         しません)
</translation>
    </message>
    <message>
        <source>%1 is not installed here: name the command that starts the machine with --restart-command, e.g. --restart-command &quot;%2&quot;</source>
        <translation>%1 がインストールされていません。マシンを起動するコマンドを --restart-command で指定してください (例: --restart-command &quot;%2&quot;)</translation>
    </message>
</context>
<context>
    <name>DriveChooser</name>
    <message>
        <source>Which folder or disk image file is the Windows 95 drive %1? A folder may be a copied drive or a mounted FAT volume.</source>
        <translation>Windows 95 のドライブ %1 として使うのは、どのフォルダまたはディスク イメージ ファイルですか？フォルダには、コピーしたドライブやマウントした FAT ボリュームを指定できます。</translation>
    </message>
    <message>
        <source>&amp;Recent drives:</source>
        <translation>最近使ったドライブ(&amp;R):</translation>
    </message>
    <message>
        <source>&amp;Folder or image file:</source>
        <translation>フォルダまたはイメージ ファイル(&amp;F):</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>Browse for a fol&amp;der...</source>
        <translation>フォルダの参照(&amp;D)...</translation>
    </message>
    <message>
        <source>Browse for an &amp;image...</source>
        <translation>イメージの参照(&amp;I)...</translation>
    </message>
    <message>
        <source>Windows 95 drive folder</source>
        <translation>Windows 95 のドライブのフォルダ</translation>
    </message>
    <message>
        <source>Windows 95 disk image</source>
        <translation>Windows 95 のディスク イメージ</translation>
    </message>
    <message>
        <source>%1 has no %2 in its root: it may not be a Windows 95 boot drive.</source>
        <translation>%1 のルートに %2 がありません。Windows 95 の起動ドライブではない可能性があります。</translation>
    </message>
    <message>
        <source>Choose &amp;Again</source>
        <translation>選び直す(&amp;C)</translation>
    </message>
    <message>
        <source>Open &amp;Anyway</source>
        <translation>このまま開く(&amp;O)</translation>
    </message>
    <message>
        <source>Disk images (%1);;All files (*)</source>
        <translation>ディスク イメージ (%1);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Drive %1 cannot be %2: %3.</source>
        <translation>%2 をドライブ %1 として開けません: %3。</translation>
    </message>
</context>
<context>
    <name>MessageDlg</name>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>ｷｬﾝｾﾙ</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
</context>
<context>
    <name>SaveConflict</name>
    <message>
        <source>Another program has changed %1 since Tovaki read it.

OK overwrites that change with the settings shown here; Cancel keeps it and saves nothing.</source>
        <translation>Tovaki が読み込んだあとで、ほかのプログラムが %1 を変更しました。

[OK] を押すと、その変更をここに表示されている設定で上書きします。[ｷｬﾝｾﾙ] を押すと、その変更を残し、何も保存しません。</translation>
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
        <translation>標準ブート</translation>
    </message>
    <message>
        <source>2. Logged(\BOOTLOG.TXT)</source>
        <translation>2. Logged(\BOOTLOG.TXT)</translation>
    </message>
    <message>
        <source>標準ブート ＋ BootLog.txt 記録</source>
        <translation>標準ブート ＋ BootLog.txt 記録</translation>
    </message>
    <message>
        <source>3. Safe mode</source>
        <translation>3. Safe mode</translation>
    </message>
    <message>
        <source>セーフモード</source>
        <translation>セーフモード</translation>
    </message>
    <message>
        <source>4. Safe mode with network support</source>
        <translation>4. Safe mode with network support</translation>
    </message>
    <message>
        <source>セーフモード ＋ ネットワーク機能ON</source>
        <translation>セーフモード ＋ ネットワーク機能ON</translation>
    </message>
    <message>
        <source>5. Step-by-Step confirmation</source>
        <translation>5. Step-by-Step confirmation</translation>
    </message>
    <message>
        <source>Step-by-Step 起動</source>
        <translation>Step-by-Step 起動</translation>
    </message>
    <message>
        <source>6. Command prompt only</source>
        <translation>6. Command prompt only</translation>
    </message>
    <message>
        <source>95 Command Prompt 起動</source>
        <translation>95 Command Prompt 起動</translation>
    </message>
    <message>
        <source>7. Safe mode with command prompt only</source>
        <translation>7. Safe mode with command prompt only</translation>
    </message>
    <message>
        <source>セーフモードで 95 Command Prompt 起動</source>
        <translation>セーフモードで 95 Command Prompt 起動</translation>
    </message>
    <message>
        <source>8. Previous version of MS-DOS</source>
        <translation>8. Previous version of MS-DOS</translation>
    </message>
    <message>
        <source>Windows95 以前の MS-DOS で起動</source>
        <translation>Windows95 以前の MS-DOS で起動</translation>
    </message>
    <message>
        <source>起動モード</source>
        <translation>起動モード</translation>
    </message>
    <message>
        <source>Windows95</source>
        <translation>Windows95</translation>
    </message>
    <message>
        <source>以前のDOS</source>
        <translation>以前のDOS</translation>
    </message>
    <message>
        <source>起動メニュー</source>
        <translation>起動メニュー</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>非表示</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>ファンクションキー</source>
        <translation>ファンクションキー</translation>
    </message>
    <message>
        <source>有効</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>無効</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>Windows95起動</source>
        <translation>Windows95起動</translation>
    </message>
    <message>
        <source>Command Prompt</source>
        <translation>Command Prompt</translation>
    </message>
    <message>
        <source>ドライブスペースドライバ読込</source>
        <translation>ドライブスペースドライバ読込</translation>
    </message>
    <message>
        <source>ダブルスペースドライバ読込</source>
        <translation>ダブルスペースドライバ読込</translation>
    </message>
    <message>
        <source>DoubleBuffer</source>
        <translation>DoubleBuffer</translation>
    </message>
    <message>
        <source>ネットワーク</source>
        <translation>ネットワーク</translation>
    </message>
    <message>
        <source>起動ロゴ</source>
        <translation>起動ロゴ</translation>
    </message>
    <message>
        <source>起動の警告</source>
        <translation>起動の警告</translation>
    </message>
    <message>
        <source>Command.com,Drvspace.bin共有ﾒﾓﾘ ﾄｯﾌﾟ</source>
        <translation>Command.com,Drvspace.bin共有ﾒﾓﾘ ﾄｯﾌﾟ</translation>
    </message>
    <message>
        <source>ロードする</source>
        <translation>ロードする</translation>
    </message>
    <message>
        <source>ロードしない</source>
        <translation>ロードしない</translation>
    </message>
    <message>
        <source>ロゴ (&quot;Starting Windows 95&quot;) 待機秒数</source>
        <translation>ロゴ (&quot;Starting Windows 95&quot;) 待機秒数</translation>
    </message>
    <message>
        <source>Win %1</source>
        <translation>Win %1</translation>
    </message>
    <message>
        <source>  再起動しますか？  </source>
        <translation>  再起動しますか？  </translation>
    </message>
    <message>
        <source>再起動できません</source>
        <translation>再起動できません</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>%1 を編集しています。</source>
        <translation>%1 を編集しています。</translation>
    </message>
    <message>
        <source>%1 ページ。</source>
        <translation>%1 ページ。</translation>
    </message>
</context>
<context>
    <name>Tovaki</name>
    <message>
        <source>Could not read %1 on drive %2: %3.

The dialog shows the default settings, and Save is off.</source>
        <translation>ドライブ %2 の %1 を読み取れませんでした: %3。

ダイアログには既定の設定を表示します。[Save] ボタンは使用できません。</translation>
    </message>
    <message>
        <source>%1

The dialog shows the default settings, and Save is off.</source>
        <translation>%1

ダイアログには既定の設定を表示します。[Save] ボタンは使用できません。</translation>
    </message>
    <message>
        <source>Could not read %1: %2.

The dialog shows the default settings, and Save is off.</source>
        <translation>%1 を読み取れませんでした: %2。

ダイアログには既定の設定を表示します。[Save] ボタンは使用できません。</translation>
    </message>
    <message>
        <source>Shut down the virtual machine or emulator that uses it, then open the image again.</source>
        <translation>このイメージを使っている仮想マシンまたはエミュレータを終了してから、イメージを開き直してください。</translation>
    </message>
    <message>
        <source>%1 on drive %2 can be read but not saved: the disk image is read-only.

Make the file writable, or open a copy.</source>
        <translation>ドライブ %2 の %1 は読み取れますが、保存はできません: ディスク イメージは読み取り専用です。

ファイルを書き込み可能にするか、コピーを開いてください。</translation>
    </message>
</context>
<context>
    <name>bootopts</name>
    <message>
        <source>Could not save %1</source>
        <translation>%1 を保存できませんでした</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 を保存できませんでした: %2</translation>
    </message>
    <message>
        <source>%1: not this user&apos;s own folder or file (a link, or another user&apos;s)</source>
        <translation>%1: このユーザ自身のフォルダまたはファイルではありません (リンクか、ほかのユーザのもの)</translation>
    </message>
    <message>
        <source>there is no home folder to keep it in</source>
        <translation>残しておくホーム フォルダがありません</translation>
    </message>
    <message>
        <source>%1: too many drives share one name</source>
        <translation>%1: 同じ名前を共有するドライブが多すぎます</translation>
    </message>
    <message>
        <source>%1 is saved, but no copy of the file it replaced was kept: %2</source>
        <translation>%1 は保存しましたが、置き換えたファイルのコピーは残せませんでした: %2</translation>
    </message>
</context>
<context>
    <name>reason</name>
    <message>
        <source>%1 takes a whole number of seconds %2 to %3</source>
        <translation>%1 には %2 から %3 までの秒数 (整数) を指定してください</translation>
    </message>
    <message>
        <source>%1 takes %2 to %3</source>
        <translation>%1 には %2 から %3 までの数を指定してください</translation>
    </message>
    <message>
        <source>%1 takes %2 or %3</source>
        <translation>%1 には %2 または %3 を指定してください</translation>
    </message>
    <message>
        <source>expected KEY=VALUE</source>
        <translation>KEY=VALUE の形で指定してください</translation>
    </message>
    <message>
        <source>unknown key (the keys: %1)</source>
        <translation>不明なキーです (キー: %1)</translation>
    </message>
    <message>
        <source>missing value</source>
        <translation>値が指定されていません</translation>
    </message>
    <message>
        <source>takes no value</source>
        <translation>値は指定できません</translation>
    </message>
    <message>
        <source>asks in a window; name the boot drive with --drive</source>
        <translation>ウィンドウで尋ねるオプションです。起動ドライブは --drive で指定してください</translation>
    </message>
    <message>
        <source>the path names no drive</source>
        <translation>パスにドライブが指定されていません</translation>
    </message>
    <message>
        <source>not a valid DOS path</source>
        <translation>DOS のパスとして正しくありません</translation>
    </message>
    <message>
        <source>the host file system cannot keep the hidden and system attributes</source>
        <translation>ホストのファイル システムには隠しファイル属性とシステム ファイル属性を保存できません</translation>
    </message>
    <message>
        <source>the name leads outside the drive</source>
        <translation>この名前はドライブの外を指しています</translation>
    </message>
    <message>
        <source>the drive folder was replaced or removed</source>
        <translation>ドライブのフォルダが置き換えられたか、削除されました</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>ファイルまたはフォルダが見つかりません</translation>
    </message>
    <message>
        <source>the root directory has no attributes</source>
        <translation>ルート フォルダには属性がありません</translation>
    </message>
    <message>
        <source>these attributes cannot be set</source>
        <translation>これらの属性は設定できません</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>フォルダです</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>ファイルは読み取り専用です</translation>
    </message>
    <message>
        <source>the file was replaced by another program</source>
        <translation>ファイルがほかのプログラムによって置き換えられました</translation>
    </message>
    <message>
        <source>the drive folder is in use by another program</source>
        <translation>ドライブのフォルダはほかのプログラムが使用中です</translation>
    </message>
    <message>
        <source>the image is too short to hold a boot sector</source>
        <translation>イメージが短すぎて、ブート セクタが入っていません</translation>
    </message>
    <message>
        <source>no boot signature</source>
        <translation>ブート シグニチャがありません</translation>
    </message>
    <message>
        <source>no reserved sectors</source>
        <translation>予約セクタがありません</translation>
    </message>
    <message>
        <source>no sectors</source>
        <translation>セクタがありません</translation>
    </message>
    <message>
        <source>no room for data</source>
        <translation>データ領域がありません</translation>
    </message>
    <message>
        <source>no data clusters</source>
        <translation>データ クラスタがありません</translation>
    </message>
    <message>
        <source>too many clusters</source>
        <translation>クラスタが多すぎます</translation>
    </message>
    <message>
        <source>root cluster out of range</source>
        <translation>ルート クラスタが範囲外です</translation>
    </message>
    <message>
        <source>the image is a bare FAT volume, with no partition table</source>
        <translation>イメージはパーティション テーブルのない FAT ボリュームです</translation>
    </message>
    <message>
        <source>the image has no partition table</source>
        <translation>イメージにパーティション テーブルがありません</translation>
    </message>
    <message>
        <source>the partition table holds no FAT partition</source>
        <translation>パーティション テーブルに FAT パーティションがありません</translation>
    </message>
    <message>
        <source>cannot read the boot sector</source>
        <translation>ブート セクタを読み取れません</translation>
    </message>
    <message>
        <source>the FAT volume is larger than its partition</source>
        <translation>FAT ボリュームがパーティションより大きくなっています</translation>
    </message>
    <message>
        <source>the image is shorter than its FAT volume (truncated?)</source>
        <translation>イメージが FAT ボリュームより短くなっています (途中で切れている可能性があります)</translation>
    </message>
    <message>
        <source>the disk image is read-only</source>
        <translation>ディスク イメージは読み取り専用です</translation>
    </message>
    <message>
        <source>file allocation table</source>
        <translation>ファイル アロケーション テーブル</translation>
    </message>
    <message>
        <source>the disk image is full</source>
        <translation>ディスク イメージに空きがありません</translation>
    </message>
    <message>
        <source>root directory</source>
        <translation>ルート フォルダ</translation>
    </message>
    <message>
        <source>file not found</source>
        <translation>ファイルが見つかりません</translation>
    </message>
    <message>
        <source>it is a directory</source>
        <translation>フォルダです</translation>
    </message>
    <message>
        <source>the root directory of the disk image is full</source>
        <translation>ディスク イメージのルート フォルダに空きがありません</translation>
    </message>
    <message>
        <source>that attribute cannot be set</source>
        <translation>その属性は設定できません</translation>
    </message>
    <message>
        <source>path not found</source>
        <translation>パスが見つかりません</translation>
    </message>
    <message>
        <source>only the root directory of a disk image is reached</source>
        <translation>ディスク イメージで使えるのはルート フォルダだけです</translation>
    </message>
    <message>
        <source>not a DOS file name</source>
        <translation>DOS のファイル名ではありません</translation>
    </message>
    <message>
        <source>the disk image is in use by another program</source>
        <translation>ディスク イメージはほかのプログラムが使用中です</translation>
    </message>
    <message>
        <source>the disk image was replaced or removed since Tovaki opened it</source>
        <translation>Tovaki が開いた後で、ディスク イメージが置き換えられたか、削除されました</translation>
    </message>
    <message>
        <source>cannot start an NBD client</source>
        <translation>NBD クライアントを開始できません</translation>
    </message>
    <message>
        <source>cannot start qemu-nbd</source>
        <translation>qemu-nbd を起動できません</translation>
    </message>
    <message>
        <source>the image is encrypted, and Tovaki has no key for it</source>
        <translation>イメージは暗号化されていて、Tovaki はその鍵を持っていません</translation>
    </message>
    <message>
        <source>the drive folder cannot be locked: %1</source>
        <translation>ドライブのフォルダをロックできません: %1</translation>
    </message>
    <message>
        <source>the disk image cannot be locked: %1</source>
        <translation>ディスク イメージをロックできません: %1</translation>
    </message>
    <message>
        <source>cannot open the disk image: %1</source>
        <translation>ディスク イメージを開けません: %1</translation>
    </message>
    <message>
        <source>cannot read the image: %1</source>
        <translation>イメージを読み取れません: %1</translation>
    </message>
    <message>
        <source>cannot reach the disk image: %1</source>
        <translation>ディスク イメージにアクセスできません: %1</translation>
    </message>
    <message>
        <source>the %1 in the disk image is damaged</source>
        <translation>ディスク イメージの %1 が壊れています</translation>
    </message>
    <message>
        <source>the cluster chain of %1 in the disk image is damaged (fsck.fat can mend it)</source>
        <translation>ディスク イメージの %1 のクラスタ チェーンが壊れています (fsck.fat で修復できます)</translation>
    </message>
    <message>
        <source>damaged boot sector: %1</source>
        <translation>ブート セクタが壊れています: %1</translation>
    </message>
    <message>
        <source>bytes per sector %1</source>
        <translation>セクタあたりのバイト数が %1 です</translation>
    </message>
    <message>
        <source>sectors per cluster %1</source>
        <translation>クラスタあたりのセクタ数が %1 です</translation>
    </message>
    <message>
        <source>media byte %1</source>
        <translation>メディア バイトが %1 です</translation>
    </message>
    <message>
        <source>the file is %1 bytes, larger than the %2 bytes an options file may have</source>
        <translation>ファイルのサイズが %1 バイトあり、オプション ファイルの上限の %2 バイトを超えています</translation>
    </message>
    <message>
        <source>DOS error %1</source>
        <translation>DOS エラー %1</translation>
    </message>
    <message>
        <source>expected X=PATH</source>
        <translation>X=PATH の形で指定してください</translation>
    </message>
    <message>
        <source>the drive must be a letter A to Z</source>
        <translation>ドライブには A から Z までの英字を指定してください</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>PATH が指定されていません</translation>
    </message>
    <message>
        <source>not a directory or a disk image file</source>
        <translation>フォルダでもディスク イメージ ファイルでもありません</translation>
    </message>
    <message>
        <source>not a usable disk image</source>
        <translation>使用できるディスク イメージではありません</translation>
    </message>
    <message>
        <source>ends in a backslash</source>
        <translation>バックスラッシュ (\) で終わっています</translation>
    </message>
    <message>
        <source>unbalanced single quote</source>
        <translation>一重引用符 (&apos;) が閉じられていません</translation>
    </message>
    <message>
        <source>unbalanced double quote</source>
        <translation>二重引用符 (&quot;) が閉じられていません</translation>
    </message>
    <message>
        <source>drive %1: is given twice</source>
        <translation>ドライブ %1: が 2 回指定されています</translation>
    </message>
    <message>
        <source>unexpected argument (only one PATH, drive C:, may be given)</source>
        <translation>余分な引数です (指定できる PATH はドライブ C: の 1 つだけです)</translation>
    </message>
    <message>
        <source>unknown option (see --help)</source>
        <translation>不明なオプションです (--help を参照してください)</translation>
    </message>
    <message>
        <source>expected M.N with M and N from 0 to 255 (3.95 is Windows 95)</source>
        <translation>M.N の形で、M と N には 0 から 255 までの数を指定してください (3.95 が Windows 95 です)</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>ファイルが見つかりません</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>パスが見つかりません</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>アクセスが拒否されました</translation>
    </message>
    <message>
        <source>Invalid drive</source>
        <translation>ドライブの指定が無効です</translation>
    </message>
    <message>
        <source>Drive not ready</source>
        <translation>ドライブの準備ができていません</translation>
    </message>
    <message>
        <source>Write fault</source>
        <translation>書き込みエラーが発生しました</translation>
    </message>
    <message>
        <source>General failure</source>
        <translation>一般エラーが発生しました</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>ディスクがいっぱいです</translation>
    </message>
    <message>
        <source>No file named</source>
        <translation>ファイル名が指定されていません</translation>
    </message>
    <message>
        <source>Deleting entries or sections is not supported</source>
        <translation>項目やセクションの削除はサポートされていません</translation>
    </message>
    <message>
        <source>The section or key name cannot be written to a profile file</source>
        <translation>このセクション名またはキー名はプロファイル ファイルに書き込めません</translation>
    </message>
    <message>
        <source>another program changed it since it was read</source>
        <translation>読み込んだあとで、ほかのプログラムが変更しました</translation>
    </message>
    <message>
        <source>the geometry has a zero in it</source>
        <translation>シリンダ数、ヘッド数、セクタ数のどれかが 0 です</translation>
    </message>
    <message>
        <source>the data size is not a whole number of sectors</source>
        <translation>データのサイズがセクタ長で割り切れません</translation>
    </message>
    <message>
        <source>its cylinders, heads and sectors do not fit in its data</source>
        <translation>シリンダ数、ヘッド数、セクタ数がデータの大きさに収まりません</translation>
    </message>
    <message>
        <source>its data runs past the end of the file (truncated?)</source>
        <translation>データがファイルの終わりを越えています (ファイルが途中で切れていませんか?)</translation>
    </message>
    <message>
        <source>its header size is smaller than the header</source>
        <translation>ヘッダ サイズがヘッダそのものより小さくなっています</translation>
    </message>
    <message>
        <source>its data size does not match its cylinders, heads and sectors</source>
        <translation>データのサイズがシリンダ数、ヘッド数、セクタ数と合いません</translation>
    </message>
    <message>
        <source>no FAT boot sector</source>
        <translation>FAT のブート セクタがありません</translation>
    </message>
    <message>
        <source>no FAT</source>
        <translation>FAT がありません</translation>
    </message>
    <message>
        <source>unknown FAT32 version</source>
        <translation>FAT32 のバージョンが不明です</translation>
    </message>
    <message>
        <source>active FAT out of range</source>
        <translation>使用中の FAT の番号が範囲外です</translation>
    </message>
    <message>
        <source>the FAT is too small for the cluster count</source>
        <translation>FAT がクラスタ数に対して小さすぎます</translation>
    </message>
    <message>
        <source>the PC-98 partition table holds no FAT partition</source>
        <translation>PC-98 のパーティション テーブルに FAT パーティションがありません</translation>
    </message>
    <message>
        <source>no FAT file system or partition table in the image</source>
        <translation>イメージに FAT ファイル システムもパーティション テーブルもありません</translation>
    </message>
    <message>
        <source>the FAT copies in the disk image differ (fsck.fat can mend them)</source>
        <translation>ディスク イメージの FAT のコピーが食い違っています (fsck.fat で修復できます)</translation>
    </message>
    <message>
        <source>file&apos;s size</source>
        <translation>ファイルのサイズ</translation>
    </message>
    <message>
        <source>a directory has that name</source>
        <translation>その名前のフォルダがあります</translation>
    </message>
    <message>
        <source>cannot tell where the disk image is</source>
        <translation>ディスク イメージの場所がわかりません</translation>
    </message>
    <message>
        <source>the disk image was in use by another program when Tovaki started: start Tovaki again to change it</source>
        <translation>Tovaki の起動時に、ディスク イメージはほかのプログラムが使っていました。変更するには Tovaki を起動し直してください</translation>
    </message>
    <message>
        <source>start serving the image</source>
        <translation>イメージの提供を開始</translation>
    </message>
    <message>
        <source>describe the image</source>
        <translation>イメージの情報を取得</translation>
    </message>
    <message>
        <source>qemu-img gave no description of the image</source>
        <translation>qemu-img がイメージの説明を返しませんでした</translation>
    </message>
    <message>
        <source>finish its check</source>
        <translation>検査を完了</translation>
    </message>
    <message>
        <source>a differencing VDI image (a snapshot of another) cannot be opened: clone it to a whole image first</source>
        <translation>差分 VDI イメージ (別のイメージのスナップショット) は開けません。先に 1 つのイメージに複製してください</translation>
    </message>
    <message>
        <source>a differencing VHD image (a snapshot of another) cannot be opened: merge it into its parent first</source>
        <translation>差分 VHD イメージ (別のイメージのスナップショット) は開けません。先に親のイメージに結合してください</translation>
    </message>
    <message>
        <source>a stream-optimised VMDK image cannot be written: convert it to a monolithic sparse VMDK first</source>
        <translation>stream-optimized の VMDK イメージには書き込めません。先に monolithic sparse の VMDK に変換してください</translation>
    </message>
    <message>
        <source>partition number %1 is not 1 to 16</source>
        <translation>パーティション番号 %1 は 1 から 16 の範囲にありません</translation>
    </message>
    <message>
        <source>drive %1: is not mapped</source>
        <translation>ドライブ %1: は割り当てられていません</translation>
    </message>
    <message>
        <source>%1 header: %2</source>
        <translation>%1 のヘッダ: %2</translation>
    </message>
    <message>
        <source>a sector size of %1 bytes is not 256, 512, 1024 or 2048</source>
        <translation>セクタ長 %1 バイトは 256、512、1024、2048 のどれでもありません</translation>
    </message>
    <message>
        <source>partition %1 does not exist</source>
        <translation>パーティション %1 はありません</translation>
    </message>
    <message>
        <source>partition %1 does not exist (1 to 4)</source>
        <translation>パーティション %1 はありません (1 から 4)</translation>
    </message>
    <message>
        <source>partition %1 is an extended partition</source>
        <translation>パーティション %1 は拡張パーティションです</translation>
    </message>
    <message>
        <source>partition %1 runs past the end of the image (truncated?)</source>
        <translation>パーティション %1 がイメージの終わりを越えています (ファイルが途中で切れていませんか?)</translation>
    </message>
    <message>
        <source>partition %1 runs past the end of the disk (truncated?)</source>
        <translation>パーティション %1 がディスクの終わりを越えています (ファイルが途中で切れていませんか?)</translation>
    </message>
    <message>
        <source>partition %1 overlaps partition %2 in the partition table</source>
        <translation>パーティション テーブルで、パーティション %1 がパーティション %2 と重なっています</translation>
    </message>
    <message>
        <source>partition %1: %2</source>
        <translation>パーティション %1: %2</translation>
    </message>
    <message>
        <source>the file allocation table in the disk image calls the first cluster of %1 free (fsck.fat can mend it)</source>
        <translation>ディスク イメージのファイル アロケーション テーブルで、%1 の最初のクラスタが空きになっています (fsck.fat で修復できます)</translation>
    </message>
    <message>
        <source>%1 image: %2</source>
        <translation>%1 イメージ: %2</translation>
    </message>
    <message>
        <source>a %1 image is opened with qemu-nbd: install the package %2</source>
        <translation>%1 イメージは qemu-nbd で開きます。パッケージ %2 をインストールしてください</translation>
    </message>
    <message>
        <source>%1 is not installed (Debian package %2)</source>
        <translation>%1 がインストールされていません (Debian のパッケージ %2)</translation>
    </message>
    <message>
        <source>%1 did not %2 within %3 seconds</source>
        <translation>%1 が %3 秒以内に%2できませんでした</translation>
    </message>
    <message>
        <source>damaged (qemu-img check: %1)</source>
        <translation>壊れています (qemu-img check: %1)</translation>
    </message>
    <message>
        <source>the image names something that is not a file: %1</source>
        <translation>イメージがファイルでないものを指しています: %1</translation>
    </message>
    <message>
        <source>the image names a file whose name Tovaki cannot read: %1</source>
        <translation>イメージが、Tovaki の読めない名前のファイルを指しています: %1</translation>
    </message>
    <message>
        <source>the image names a file Tovaki cannot look at: %1</source>
        <translation>イメージが、Tovaki の調べられないファイルを指しています: %1</translation>
    </message>
    <message>
        <source>the image names something that is not a regular file: %1</source>
        <translation>イメージが通常のファイルでないものを指しています: %1</translation>
    </message>
    <message>
        <source>the image opens a file outside its own folder: %1</source>
        <translation>イメージが、自分のフォルダの外にあるファイルを開きます: %1</translation>
    </message>
    <message>
        <source>the image has more than %1 backing files</source>
        <translation>イメージの元のファイル (バッキング ファイル) が %1 個を超えています</translation>
    </message>
    <message>
        <source>the image&apos;s backing files form a loop: %1</source>
        <translation>イメージの元のファイル (バッキング ファイル) が循環しています: %1</translation>
    </message>
    <message>
        <source>the partition after @ must be 1 to 4 (1 to 16 on a PC-98 disk)</source>
        <translation>@ の後のパーティションには 1 から 4 (PC-98 のディスクでは 1 から 16) までの数を指定してください</translation>
    </message>
    <message>
        <source>the installed libnbd lacks %1</source>
        <translation>インストールされている libnbd には %1 がありません</translation>
    </message>
    <message>
        <source>%1 did not run</source>
        <translation>%1 を実行できませんでした</translation>
    </message>
    <message>
        <source>%1 crashed</source>
        <translation>%1 が異常終了しました</translation>
    </message>
    <message>
        <source>the image names a file that has other names too (hard links): %1</source>
        <translation>イメージが、ほかの名前 (ハード リンク) も持つファイルを指しています: %1</translation>
    </message>
    <message>
        <source>the image names a file that belongs to another user: %1</source>
        <translation>イメージが、ほかのユーザのファイルを指しています: %1</translation>
    </message>
    <message>
        <source>this kernel cannot confine QEMU&apos;s programs (Landlock, Linux 5.13 or later), so no such image is opened</source>
        <translation>このカーネルは QEMU のプログラムを閉じ込められない (Landlock、Linux 5.13 以降が必要) ため、このようなイメージは開きません</translation>
    </message>
    <message>
        <source>cannot confine QEMU&apos;s programs: %1</source>
        <translation>QEMU のプログラムを閉じ込められません: %1</translation>
    </message>
    <message>
        <source>another Tovaki has held the disk image for %1 seconds</source>
        <translation>別の Tovaki がディスク イメージを %1 秒間使い続けています</translation>
    </message>
    <message>
        <source>a header size of %1 bytes is not a multiple of 256 from 512 bytes to 1 MiB</source>
        <translation>ヘッダ長 %1 バイトは、512 バイトから 1 MiB までの 256 の倍数ではありません</translation>
    </message>
    <message>
        <source>takes a copy&apos;s number 1 to %1</source>
        <translation>コピーの番号 1 から %1 を指定してください</translation>
    </message>
    <message>
        <source>only one domain may be given</source>
        <translation>ドメインは 1 つしか指定できません</translation>
    </message>
    <message>
        <source>no domain name given</source>
        <translation>ドメインの名前がありません</translation>
    </message>
    <message>
        <source>names the connection of --domain, which is not given</source>
        <translation>--domain の接続先ですが、--domain が指定されていません</translation>
    </message>
    <message>
        <source>the device is in use by another program</source>
        <translation>デバイスはほかのプログラムが使用中です</translation>
    </message>
    <message>
        <source>not a regular file or a block device</source>
        <translation>通常ファイルでもブロック デバイスでもありません</translation>
    </message>
    <message>
        <source>on a block device, Tovaki opens raw disks only</source>
        <translation>ブロック デバイスでは raw のディスクしか開きません</translation>
    </message>
    <message>
        <source>cannot connect</source>
        <translation>接続できません</translation>
    </message>
    <message>
        <source>cannot find the domain</source>
        <translation>ドメインが見つかりません</translation>
    </message>
    <message>
        <source>it is not a domain</source>
        <translation>ドメインの定義ではありません</translation>
    </message>
    <message>
        <source>the domain has no hard disk</source>
        <translation>ドメインにハード ディスクがありません</translation>
    </message>
    <message>
        <source>the domain&apos;s boot disk has no source</source>
        <translation>ドメインの起動ディスクにソースがありません</translation>
    </message>
    <message>
        <source>cannot read the domain&apos;s state</source>
        <translation>ドメインの状態を読めません</translation>
    </message>
    <message>
        <source>cannot read the domain&apos;s description</source>
        <translation>ドメインの定義を読めません</translation>
    </message>
    <message>
        <source>cannot start the domain</source>
        <translation>ドメインを起動できません</translation>
    </message>
    <message>
        <source>it describes no machine</source>
        <translation>マシンが記述されていません</translation>
    </message>
    <message>
        <source>its disk is registered outside the file (in VirtualBox.xml)</source>
        <translation>ディスクがファイルの外 (VirtualBox.xml) に登録されています</translation>
    </message>
    <message>
        <source>the file is larger than Tovaki reads</source>
        <translation>ファイルが Tovaki が読む大きさを超えています</translation>
    </message>
    <message>
        <source>not a machine file</source>
        <translation>マシンのファイルではありません</translation>
    </message>
    <message>
        <source>an unterminated processing instruction</source>
        <translation>処理命令が閉じていません</translation>
    </message>
    <message>
        <source>an unterminated comment</source>
        <translation>コメントが閉じていません</translation>
    </message>
    <message>
        <source>an unterminated CDATA section</source>
        <translation>CDATA セクションが閉じていません</translation>
    </message>
    <message>
        <source>a document type declaration, which Tovaki does not read</source>
        <translation>文書型宣言があります (Tovaki は読みません)</translation>
    </message>
    <message>
        <source>a bad end tag</source>
        <translation>終了タグが正しくありません</translation>
    </message>
    <message>
        <source>an end tag that does not match</source>
        <translation>終了タグが開始タグと一致しません</translation>
    </message>
    <message>
        <source>a bad start tag</source>
        <translation>開始タグが正しくありません</translation>
    </message>
    <message>
        <source>too many elements</source>
        <translation>要素が多すぎます</translation>
    </message>
    <message>
        <source>an unterminated start tag</source>
        <translation>開始タグが閉じていません</translation>
    </message>
    <message>
        <source>a bad attribute</source>
        <translation>属性が正しくありません</translation>
    </message>
    <message>
        <source>a bad attribute value</source>
        <translation>属性の値が正しくありません</translation>
    </message>
    <message>
        <source>more than one root element</source>
        <translation>ルート要素が複数あります</translation>
    </message>
    <message>
        <source>elements nested too deeply</source>
        <translation>要素の入れ子が深すぎます</translation>
    </message>
    <message>
        <source>the file ends inside an element</source>
        <translation>要素の途中でファイルが終わっています</translation>
    </message>
    <message>
        <source>no element</source>
        <translation>要素がありません</translation>
    </message>
    <message>
        <source>text after the root element</source>
        <translation>ルート要素の後にテキストがあります</translation>
    </message>
    <message>
        <source>the installed libvirt lacks %1</source>
        <translation>インストールされている libvirt には %1 がありません</translation>
    </message>
    <message>
        <source>libvirt: %1: %2</source>
        <translation>libvirt のエラー: %1: %2</translation>
    </message>
    <message>
        <source>the domain&apos;s description cannot be read: %1</source>
        <translation>ドメインの定義を読めません: %1</translation>
    </message>
    <message>
        <source>the domain&apos;s boot disk is of type %1, not a file or a block device</source>
        <translation>ドメインの起動ディスクの種類が %1 で、ファイルでもブロック デバイスでもありません</translation>
    </message>
    <message>
        <source>the domain %1 is running: shut it down first, e.g. %2</source>
        <translation>ドメイン %1 は実行中です。先に停止してください (例: %2)</translation>
    </message>
    <message>
        <source>the domain %1 is paused: shut it down first, e.g. %2</source>
        <translation>ドメイン %1 は一時停止中です。先に停止してください (例: %2)</translation>
    </message>
    <message>
        <source>the domain gives its disk the format %1, but the disk is %2</source>
        <translation>ドメインはディスクの形式を %1 としていますが、ディスクは %2 です</translation>
    </message>
    <message>
        <source>the device is mounted at %1: open that folder instead, or unmount it first</source>
        <translation>デバイスは %1 にマウントされています。そのフォルダを開くか、先にアンマウントしてください</translation>
    </message>
    <message>
        <source>cannot open the device: %1 (a user reaches a disk as a member of the group disk, or when udisks gives it)</source>
        <translation>デバイスを開けません: %1 (ユーザがディスクを使うには、disk グループに属するか、udisks から与えられる必要があります)</translation>
    </message>
    <message>
        <source>the %1 machine file cannot be read: %2</source>
        <translation>%1 のマシンのファイルを読めません: %2</translation>
    </message>
    <message>
        <source>the %1 machine has no hard disk</source>
        <translation>%1 のマシンにハード ディスクがありません</translation>
    </message>
    <message>
        <source>the machine&apos;s disk %1: %2</source>
        <translation>マシンのディスク %1: %2</translation>
    </message>
    <message>
        <source>the machine&apos;s disk %1 is not a regular file</source>
        <translation>マシンのディスク %1 は通常ファイルではありません</translation>
    </message>
    <message>
        <source>the machine&apos;s disk %1 lies outside its folder and is not a disk image of the machine file&apos;s owner</source>
        <translation>マシンのディスク %1 はマシンのフォルダの外にあり、マシンのファイルの所有者のディスク イメージではありません</translation>
    </message>
    <message>
        <source>the machine&apos;s disk lies outside its folder: %1</source>
        <translation>マシンのディスクはマシンのフォルダの外にあります: %1</translation>
    </message>
</context>
<context>
    <name>vcl</name>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラーです</translation>
    </message>
    <message>
        <source>%1 ページ</source>
        <translation>%1 ページ</translation>
    </message>
    <message>
        <source>%2 個中 %1 番目</source>
        <translation>%2 個中 %1 番目</translation>
    </message>
    <message>
        <source>読み取り専用</source>
        <translation>読み取り専用</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>空白</translation>
    </message>
</context>
<context>
    <name>win</name>
    <message>
        <source>%1。%2</source>
        <translation>%1。%2</translation>
    </message>
</context>
<context>
    <name>win::helpviewer::HelpWindow</name>
    <message>
        <source>目次 / Contents</source>
        <translation>目次</translation>
    </message>
    <message>
        <source>← 戻る / Back</source>
        <translation>← 戻る</translation>
    </message>
    <message>
        <source>進む / Forward →</source>
        <translation>進む →</translation>
    </message>
</context>
</TS>
