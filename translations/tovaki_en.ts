<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1: no such file; nothing was written</source>
        <translation>%1: no such file; nothing was written</translation>
    </message>
    <message>
        <source>%1: no such file; the defaults are shown</source>
        <translation>%1: no such file; the defaults are shown</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>write error: %1</translation>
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
        <translation>Usage: tovaki [OPTION]... [QT OPTION]... [PATH]
Edits the start-up options of Windows 95: the section [Options] of MSDOS.SYS
on its boot drive. The dialog needs a graphical session; --print and --set
work without one.

The Windows 95 machine:
  PATH                   the same as --drive C=PATH (A: and boot drive A:
                         for a PC-98 disk)
</translation>
    </message>
    <message>
        <source>  --ask-drive            when the boot drive is not given, or cannot be
                         used, ask for it in a window that offers the
                         recent drives
</source>
        <translation>  --ask-drive            when the boot drive is not given, or cannot be
                         used, ask for it in a window that offers the
                         recent drives
</translation>
    </message>
    <message>
        <source>  --boot-drive X         the drive Windows booted from (default: C)
</source>
        <translation>  --boot-drive X         the drive Windows booted from (default: C)
</translation>
    </message>
    <message>
        <source>  --windows-version M.N  the Windows version reported, major and minor as
                         numbers 0 to 255: 3.95 is Windows 95, 3.10 is
                         Windows 3.1; below 3.95 the options file is
                         MSDOS.W40 (default: 3.95)
</source>
        <translation>  --windows-version M.N  the Windows version reported, major and minor as
                         numbers 0 to 255: 3.95 is Windows 95, 3.10 is
                         Windows 3.1; below 3.95 the options file is
                         MSDOS.W40 (default: 3.95)
</translation>
    </message>
    <message>
        <source>  --                     what follows is the PATH, even when it starts with -
</source>
        <translation>  --                     what follows is the PATH, even when it starts with -
</translation>
    </message>
    <message>
        <source>  -h, --help             show this help and exit
</source>
        <translation>  -h, --help             show this help and exit
</translation>
    </message>
    <message>
        <source>  --version              show the version and exit
</source>
        <translation>  --version              show the version and exit
</translation>
    </message>
    <message>
        <source>  --print                print the fifteen options as Key=value lines (the
                         number the file holds, the default for a missing
                         entry) and exit
</source>
        <translation>  --print                print the fifteen options as Key=value lines (the
                         number the file holds, the default for a missing
                         entry) and exit
</translation>
    </message>
    <message>
        <source>  --set KEY=VALUE        write the entry KEY (repeatable: in order, in one
                         access, only the entries given); keys without
                         regard to case; flags %1 or %2, the menu entry %3 to
                         %4, the delays %5 to %6; with --print, the result
                         is printed
</source>
        <translation>  --set KEY=VALUE        write the entry KEY (repeatable: in order, in one
                         access, only the entries given); keys without
                         regard to case; flags %1 or %2, the menu entry %3 to
                         %4, the delays %5 to %6; with --print, the result
                         is printed
</translation>
    </message>
    <message>
        <source>the dialog needs a graphical session (%1); --print and --set work without one</source>
        <translation>the dialog needs a graphical session (%1); --print and --set work without one</translation>
    </message>
    <message>
        <source>neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>neither DISPLAY nor WAYLAND_DISPLAY is set</translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY is not set</translation>
    </message>
    <message>
        <source>the display %1 cannot be opened</source>
        <translation>the display %1 cannot be opened</translation>
    </message>
    <message>
        <source>no display can be opened</source>
        <translation>no display can be opened</translation>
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
        <translation>An option that takes a value also takes the form --option=VALUE.

Save writes the options into MSDOS.SYS. Reboot writes them first (when Save
is offered), then asks whether to restart; Cancel there leaves them written.
Every save that changes the file first keeps the file it replaces, with its
attributes, in $XDG_STATE_HOME/tovaki/history (~/.local/state/tovaki/history),
the last 50 of each drive; --history lists them, --restore puts one back.
For the whole image, copy it first or, for a qcow2 image, take a snapshot
(qemu-img snapshot -c before win95.qcow2; -a before goes back to it).

From a script, with no window and no display needed:
</translation>
    </message>
    <message>
        <source>  --history              list the copies kept of the options file, the
                         latest first: number, time, the entries that save
                         changed
</source>
        <translation>  --history              list the copies kept of the options file, the
                         latest first: number, time, the entries that save
                         changed
</translation>
    </message>
    <message>
        <source>  --restore [N]          put copy N back (default 1, the file the latest save
                         replaced), byte for byte with its attributes; the
                         file it replaces is kept in its turn
</source>
        <translation>  --restore [N]          put copy N back (default 1, the file the latest save
                         replaced), byte for byte with its attributes; the
                         file it replaces is kept in its turn
</translation>
    </message>
    <message>
        <source>the copies kept cannot be read: %1</source>
        <translation>the copies kept cannot be read: %1</translation>
    </message>
    <message>
        <source>%1: no copy is kept; nothing was written</source>
        <translation>%1: no copy is kept; nothing was written</translation>
    </message>
    <message>
        <source>%1: no copy of that number is kept; nothing was written</source>
        <translation>%1: no copy of that number is kept; nothing was written</translation>
    </message>
    <message>
        <source>(no option changed)</source>
        <translation>(no option changed)</translation>
    </message>
    <message>
        <source>%1: no copy is kept</source>
        <translation>%1: no copy is kept</translation>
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
        <translation>  Exit status: 0 done, --print on a drive without the options file too (it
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
        <translation>  --drive X=PATH         drive X: is the host directory PATH (a copied drive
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
</translation>
    </message>
    <message>
        <source>  -d, --domain NAME      the boot drive is the boot disk of the libvirt
                         domain NAME (as virsh names it), which must be shut
                         off; Reboot then starts the domain
</source>
        <translation>  -d, --domain NAME      the boot drive is the boot disk of the libvirt
                         domain NAME (as virsh names it), which must be shut
                         off; Reboot then starts the domain
</translation>
    </message>
    <message>
        <source>  -c, --connect URI      the libvirt connection of --domain (default: as
                         virsh&apos;s, LIBVIRT_DEFAULT_URI included)
</source>
        <translation>  -c, --connect URI      the libvirt connection of --domain (default: as
                         virsh&apos;s, LIBVIRT_DEFAULT_URI included)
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
        <translation>  --restart-command CMD  what restarting the machine runs, split into words
                         as a shell would and run without a shell; exit
                         status 0 means the machine is restarting (default:
                         the start of the domain or machine&apos;s file named;
                         else none: Reboot then says it cannot restart, and
                         nothing is restarted, this computer least of all)
</translation>
    </message>
    <message>
        <source>%1 is not installed here: name the command that starts the machine with --restart-command, e.g. --restart-command &quot;%2&quot;</source>
        <translation>%1 is not installed here: name the command that starts the machine with --restart-command, e.g. --restart-command &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>DriveChooser</name>
    <message>
        <source>Which folder or disk image file is the Windows 95 drive %1? A folder may be a copied drive or a mounted FAT volume.</source>
        <translation>Which folder or disk image file is the Windows 95 drive %1? A folder may be a copied drive or a mounted FAT volume.</translation>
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
        <source>Drive %1 cannot be %2: %3.</source>
        <translation>Drive %1 cannot be %2: %3.</translation>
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
    <message>
        <source>&amp;Recent drives:</source>
        <translation>&amp;Recent drives:</translation>
    </message>
    <message>
        <source>Disk images (%1);;All files (*)</source>
        <translation>Disk images (%1);;All files (*)</translation>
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
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Drive</translation>
    </message>
</context>
<context>
    <name>SaveConflict</name>
    <message>
        <source>Another program has changed %1 since Tovaki read it.

OK overwrites that change with the settings shown here; Cancel keeps it and saves nothing.</source>
        <translation>Another program has changed %1 since Tovaki read it.

OK overwrites that change with the settings shown here; Cancel keeps it and saves nothing.</translation>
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
    <message>
        <source>%1 を編集しています。</source>
        <translation>Editing %1.</translation>
    </message>
    <message>
        <source>%1 ページ。</source>
        <translation>%1 page. </translation>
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
    <message>
        <source>Could not read %1: %2.

The dialog shows the default settings, and Save is off.</source>
        <translation>Could not read %1: %2.

The dialog shows the default settings, and Save is off.</translation>
    </message>
    <message>
        <source>%1

The dialog shows the default settings, and Save is off.</source>
        <translation>%1

The dialog shows the default settings, and Save is off.</translation>
    </message>
    <message>
        <source>Shut down the virtual machine or emulator that uses it, then open the image again.</source>
        <translation>Shut down the virtual machine or emulator that uses it, then open the image again.</translation>
    </message>
    <message>
        <source>%1 on drive %2 can be read but not saved: the disk image is read-only.

Make the file writable, or open a copy.</source>
        <translation>%1 on drive %2 can be read but not saved: the disk image is read-only.

Make the file writable, or open a copy.</translation>
    </message>
</context>
<context>
    <name>bootopts</name>
    <message>
        <source>Could not save %1</source>
        <translation>Could not save %1</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>Could not save %1: %2</translation>
    </message>
    <message>
        <source>%1: not this user&apos;s own folder or file (a link, or another user&apos;s)</source>
        <translation>%1: not this user&apos;s own folder or file (a link, or another user&apos;s)</translation>
    </message>
    <message>
        <source>there is no home folder to keep it in</source>
        <translation>there is no home folder to keep it in</translation>
    </message>
    <message>
        <source>%1: too many drives share one name</source>
        <translation>%1: too many drives share one name</translation>
    </message>
    <message>
        <source>%1 is saved, but no copy of the file it replaced was kept: %2</source>
        <translation>%1 is saved, but no copy of the file it replaced was kept: %2</translation>
    </message>
</context>
<context>
    <name>reason</name>
    <message>
        <source>%1 takes a whole number of seconds %2 to %3</source>
        <translation>%1 takes a whole number of seconds %2 to %3</translation>
    </message>
    <message>
        <source>%1 takes %2 to %3</source>
        <translation>%1 takes %2 to %3</translation>
    </message>
    <message>
        <source>%1 takes %2 or %3</source>
        <translation>%1 takes %2 or %3</translation>
    </message>
    <message>
        <source>expected KEY=VALUE</source>
        <translation>expected KEY=VALUE</translation>
    </message>
    <message>
        <source>unknown key (the keys: %1)</source>
        <translation>unknown key (the keys: %1)</translation>
    </message>
    <message>
        <source>missing value</source>
        <translation>missing value</translation>
    </message>
    <message>
        <source>takes no value</source>
        <translation>takes no value</translation>
    </message>
    <message>
        <source>asks in a window; name the boot drive with --drive</source>
        <translation>asks in a window; name the boot drive with --drive</translation>
    </message>
    <message>
        <source>the path names no drive</source>
        <translation>the path names no drive</translation>
    </message>
    <message>
        <source>not a valid DOS path</source>
        <translation>not a valid DOS path</translation>
    </message>
    <message>
        <source>the host file system cannot keep the hidden and system attributes</source>
        <translation>the host file system cannot keep the hidden and system attributes</translation>
    </message>
    <message>
        <source>the name leads outside the drive</source>
        <translation>the name leads outside the drive</translation>
    </message>
    <message>
        <source>the drive folder was replaced or removed</source>
        <translation>the drive folder was replaced or removed</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>the root directory has no attributes</source>
        <translation>the root directory has no attributes</translation>
    </message>
    <message>
        <source>these attributes cannot be set</source>
        <translation>these attributes cannot be set</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>the file was replaced by another program</source>
        <translation>the file was replaced by another program</translation>
    </message>
    <message>
        <source>the drive folder is in use by another program</source>
        <translation>the drive folder is in use by another program</translation>
    </message>
    <message>
        <source>the image is too short to hold a boot sector</source>
        <translation>the image is too short to hold a boot sector</translation>
    </message>
    <message>
        <source>no boot signature</source>
        <translation>no boot signature</translation>
    </message>
    <message>
        <source>no reserved sectors</source>
        <translation>no reserved sectors</translation>
    </message>
    <message>
        <source>no sectors</source>
        <translation>no sectors</translation>
    </message>
    <message>
        <source>no room for data</source>
        <translation>no room for data</translation>
    </message>
    <message>
        <source>no data clusters</source>
        <translation>no data clusters</translation>
    </message>
    <message>
        <source>too many clusters</source>
        <translation>too many clusters</translation>
    </message>
    <message>
        <source>root cluster out of range</source>
        <translation>root cluster out of range</translation>
    </message>
    <message>
        <source>the image is a bare FAT volume, with no partition table</source>
        <translation>the image is a bare FAT volume, with no partition table</translation>
    </message>
    <message>
        <source>the image has no partition table</source>
        <translation>the image has no partition table</translation>
    </message>
    <message>
        <source>the partition table holds no FAT partition</source>
        <translation>the partition table holds no FAT partition</translation>
    </message>
    <message>
        <source>cannot read the boot sector</source>
        <translation>cannot read the boot sector</translation>
    </message>
    <message>
        <source>the FAT volume is larger than its partition</source>
        <translation>the FAT volume is larger than its partition</translation>
    </message>
    <message>
        <source>the image is shorter than its FAT volume (truncated?)</source>
        <translation>the image is shorter than its FAT volume (truncated?)</translation>
    </message>
    <message>
        <source>the disk image is read-only</source>
        <translation>the disk image is read-only</translation>
    </message>
    <message>
        <source>file allocation table</source>
        <translation>file allocation table</translation>
    </message>
    <message>
        <source>the disk image is full</source>
        <translation>the disk image is full</translation>
    </message>
    <message>
        <source>root directory</source>
        <translation>root directory</translation>
    </message>
    <message>
        <source>file not found</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>it is a directory</source>
        <translation>it is a directory</translation>
    </message>
    <message>
        <source>the root directory of the disk image is full</source>
        <translation>the root directory of the disk image is full</translation>
    </message>
    <message>
        <source>that attribute cannot be set</source>
        <translation>that attribute cannot be set</translation>
    </message>
    <message>
        <source>path not found</source>
        <translation>path not found</translation>
    </message>
    <message>
        <source>only the root directory of a disk image is reached</source>
        <translation>only the root directory of a disk image is reached</translation>
    </message>
    <message>
        <source>not a DOS file name</source>
        <translation>not a DOS file name</translation>
    </message>
    <message>
        <source>the disk image is in use by another program</source>
        <translation>the disk image is in use by another program</translation>
    </message>
    <message>
        <source>the disk image was replaced or removed since Tovaki opened it</source>
        <translation>the disk image was replaced or removed since Tovaki opened it</translation>
    </message>
    <message>
        <source>cannot start an NBD client</source>
        <translation>cannot start an NBD client</translation>
    </message>
    <message>
        <source>cannot start qemu-nbd</source>
        <translation>cannot start qemu-nbd</translation>
    </message>
    <message>
        <source>the image is encrypted, and Tovaki has no key for it</source>
        <translation>the image is encrypted, and Tovaki has no key for it</translation>
    </message>
    <message>
        <source>the drive folder cannot be locked: %1</source>
        <translation>the drive folder cannot be locked: %1</translation>
    </message>
    <message>
        <source>the disk image cannot be locked: %1</source>
        <translation>the disk image cannot be locked: %1</translation>
    </message>
    <message>
        <source>cannot open the disk image: %1</source>
        <translation>cannot open the disk image: %1</translation>
    </message>
    <message>
        <source>cannot read the image: %1</source>
        <translation>cannot read the image: %1</translation>
    </message>
    <message>
        <source>cannot reach the disk image: %1</source>
        <translation>cannot reach the disk image: %1</translation>
    </message>
    <message>
        <source>the %1 in the disk image is damaged</source>
        <translation>the %1 in the disk image is damaged</translation>
    </message>
    <message>
        <source>the cluster chain of %1 in the disk image is damaged (fsck.fat can mend it)</source>
        <translation>the cluster chain of %1 in the disk image is damaged (fsck.fat can mend it)</translation>
    </message>
    <message>
        <source>damaged boot sector: %1</source>
        <translation>damaged boot sector: %1</translation>
    </message>
    <message>
        <source>bytes per sector %1</source>
        <translation>bytes per sector %1</translation>
    </message>
    <message>
        <source>sectors per cluster %1</source>
        <translation>sectors per cluster %1</translation>
    </message>
    <message>
        <source>media byte %1</source>
        <translation>media byte %1</translation>
    </message>
    <message>
        <source>the file is %1 bytes, larger than the %2 bytes an options file may have</source>
        <translation>the file is %1 bytes, larger than the %2 bytes an options file may have</translation>
    </message>
    <message>
        <source>DOS error %1</source>
        <translation>DOS error %1</translation>
    </message>
    <message>
        <source>expected X=PATH</source>
        <translation>expected X=PATH</translation>
    </message>
    <message>
        <source>the drive must be a letter A to Z</source>
        <translation>the drive must be a letter A to Z</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>no PATH given</translation>
    </message>
    <message>
        <source>not a directory or a disk image file</source>
        <translation>not a directory or a disk image file</translation>
    </message>
    <message>
        <source>not a usable disk image</source>
        <translation>not a usable disk image</translation>
    </message>
    <message>
        <source>ends in a backslash</source>
        <translation>ends in a backslash</translation>
    </message>
    <message>
        <source>unbalanced single quote</source>
        <translation>unbalanced single quote</translation>
    </message>
    <message>
        <source>unbalanced double quote</source>
        <translation>unbalanced double quote</translation>
    </message>
    <message>
        <source>drive %1: is given twice</source>
        <translation>drive %1: is given twice</translation>
    </message>
    <message>
        <source>unexpected argument (only one PATH, drive C:, may be given)</source>
        <translation>unexpected argument (only one PATH, drive C:, may be given)</translation>
    </message>
    <message>
        <source>unknown option (see --help)</source>
        <translation>unknown option (see --help)</translation>
    </message>
    <message>
        <source>expected M.N with M and N from 0 to 255 (3.95 is Windows 95)</source>
        <translation>expected M.N with M and N from 0 to 255 (3.95 is Windows 95)</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Path not found</translation>
    </message>
    <message>
        <source>Access denied</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>Invalid drive</source>
        <translation>Invalid drive</translation>
    </message>
    <message>
        <source>Drive not ready</source>
        <translation>Drive not ready</translation>
    </message>
    <message>
        <source>Write fault</source>
        <translation>Write fault</translation>
    </message>
    <message>
        <source>General failure</source>
        <translation>General failure</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>No file named</source>
        <translation>No file named</translation>
    </message>
    <message>
        <source>Deleting entries or sections is not supported</source>
        <translation>Deleting entries or sections is not supported</translation>
    </message>
    <message>
        <source>The section or key name cannot be written to a profile file</source>
        <translation>The section or key name cannot be written to a profile file</translation>
    </message>
    <message>
        <source>another program changed it since it was read</source>
        <translation>another program changed it since it was read</translation>
    </message>
    <message>
        <source>the geometry has a zero in it</source>
        <translation>the geometry has a zero in it</translation>
    </message>
    <message>
        <source>the data size is not a whole number of sectors</source>
        <translation>the data size is not a whole number of sectors</translation>
    </message>
    <message>
        <source>its cylinders, heads and sectors do not fit in its data</source>
        <translation>its cylinders, heads and sectors do not fit in its data</translation>
    </message>
    <message>
        <source>its data runs past the end of the file (truncated?)</source>
        <translation>its data runs past the end of the file (truncated?)</translation>
    </message>
    <message>
        <source>its header size is smaller than the header</source>
        <translation>its header size is smaller than the header</translation>
    </message>
    <message>
        <source>its data size does not match its cylinders, heads and sectors</source>
        <translation>its data size does not match its cylinders, heads and sectors</translation>
    </message>
    <message>
        <source>no FAT boot sector</source>
        <translation>no FAT boot sector</translation>
    </message>
    <message>
        <source>no FAT</source>
        <translation>no FAT</translation>
    </message>
    <message>
        <source>unknown FAT32 version</source>
        <translation>unknown FAT32 version</translation>
    </message>
    <message>
        <source>active FAT out of range</source>
        <translation>active FAT out of range</translation>
    </message>
    <message>
        <source>the FAT is too small for the cluster count</source>
        <translation>the FAT is too small for the cluster count</translation>
    </message>
    <message>
        <source>the PC-98 partition table holds no FAT partition</source>
        <translation>the PC-98 partition table holds no FAT partition</translation>
    </message>
    <message>
        <source>no FAT file system or partition table in the image</source>
        <translation>no FAT file system or partition table in the image</translation>
    </message>
    <message>
        <source>the FAT copies in the disk image differ (fsck.fat can mend them)</source>
        <translation>the FAT copies in the disk image differ (fsck.fat can mend them)</translation>
    </message>
    <message>
        <source>file&apos;s size</source>
        <translation>file&apos;s size</translation>
    </message>
    <message>
        <source>a directory has that name</source>
        <translation>a directory has that name</translation>
    </message>
    <message>
        <source>cannot tell where the disk image is</source>
        <translation>cannot tell where the disk image is</translation>
    </message>
    <message>
        <source>the disk image was in use by another program when Tovaki started: start Tovaki again to change it</source>
        <translation>the disk image was in use by another program when Tovaki started: start Tovaki again to change it</translation>
    </message>
    <message>
        <source>start serving the image</source>
        <translation>start serving the image</translation>
    </message>
    <message>
        <source>describe the image</source>
        <translation>describe the image</translation>
    </message>
    <message>
        <source>qemu-img gave no description of the image</source>
        <translation>qemu-img gave no description of the image</translation>
    </message>
    <message>
        <source>finish its check</source>
        <translation>finish its check</translation>
    </message>
    <message>
        <source>a differencing VDI image (a snapshot of another) cannot be opened: clone it to a whole image first</source>
        <translation>a differencing VDI image (a snapshot of another) cannot be opened: clone it to a whole image first</translation>
    </message>
    <message>
        <source>a differencing VHD image (a snapshot of another) cannot be opened: merge it into its parent first</source>
        <translation>a differencing VHD image (a snapshot of another) cannot be opened: merge it into its parent first</translation>
    </message>
    <message>
        <source>a stream-optimised VMDK image cannot be written: convert it to a monolithic sparse VMDK first</source>
        <translation>a stream-optimised VMDK image cannot be written: convert it to a monolithic sparse VMDK first</translation>
    </message>
    <message>
        <source>partition number %1 is not 1 to 16</source>
        <translation>partition number %1 is not 1 to 16</translation>
    </message>
    <message>
        <source>drive %1: is not mapped</source>
        <translation>drive %1: is not mapped</translation>
    </message>
    <message>
        <source>%1 header: %2</source>
        <translation>%1 header: %2</translation>
    </message>
    <message>
        <source>a sector size of %1 bytes is not 256, 512, 1024 or 2048</source>
        <translation>a sector size of %1 bytes is not 256, 512, 1024 or 2048</translation>
    </message>
    <message>
        <source>partition %1 does not exist</source>
        <translation>partition %1 does not exist</translation>
    </message>
    <message>
        <source>partition %1 does not exist (1 to 4)</source>
        <translation>partition %1 does not exist (1 to 4)</translation>
    </message>
    <message>
        <source>partition %1 is an extended partition</source>
        <translation>partition %1 is an extended partition</translation>
    </message>
    <message>
        <source>partition %1 runs past the end of the image (truncated?)</source>
        <translation>partition %1 runs past the end of the image (truncated?)</translation>
    </message>
    <message>
        <source>partition %1 runs past the end of the disk (truncated?)</source>
        <translation>partition %1 runs past the end of the disk (truncated?)</translation>
    </message>
    <message>
        <source>partition %1 overlaps partition %2 in the partition table</source>
        <translation>partition %1 overlaps partition %2 in the partition table</translation>
    </message>
    <message>
        <source>partition %1: %2</source>
        <translation>partition %1: %2</translation>
    </message>
    <message>
        <source>the file allocation table in the disk image calls the first cluster of %1 free (fsck.fat can mend it)</source>
        <translation>the file allocation table in the disk image calls the first cluster of %1 free (fsck.fat can mend it)</translation>
    </message>
    <message>
        <source>%1 image: %2</source>
        <translation>%1 image: %2</translation>
    </message>
    <message>
        <source>a %1 image is opened with qemu-nbd: install the package %2</source>
        <translation>a %1 image is opened with qemu-nbd: install the package %2</translation>
    </message>
    <message>
        <source>%1 is not installed (Debian package %2)</source>
        <translation>%1 is not installed (Debian package %2)</translation>
    </message>
    <message>
        <source>%1 did not %2 within %3 seconds</source>
        <translation>%1 did not %2 within %3 seconds</translation>
    </message>
    <message>
        <source>damaged (qemu-img check: %1)</source>
        <translation>damaged (qemu-img check: %1)</translation>
    </message>
    <message>
        <source>the image names something that is not a file: %1</source>
        <translation>the image names something that is not a file: %1</translation>
    </message>
    <message>
        <source>the image names a file whose name Tovaki cannot read: %1</source>
        <translation>the image names a file whose name Tovaki cannot read: %1</translation>
    </message>
    <message>
        <source>the image names a file Tovaki cannot look at: %1</source>
        <translation>the image names a file Tovaki cannot look at: %1</translation>
    </message>
    <message>
        <source>the image names something that is not a regular file: %1</source>
        <translation>the image names something that is not a regular file: %1</translation>
    </message>
    <message>
        <source>the image opens a file outside its own folder: %1</source>
        <translation>the image opens a file outside its own folder: %1</translation>
    </message>
    <message>
        <source>the image has more than %1 backing files</source>
        <translation>the image has more than %1 backing files</translation>
    </message>
    <message>
        <source>the image&apos;s backing files form a loop: %1</source>
        <translation>the image&apos;s backing files form a loop: %1</translation>
    </message>
    <message>
        <source>the partition after @ must be 1 to 4 (1 to 16 on a PC-98 disk)</source>
        <translation>the partition after @ must be 1 to 4 (1 to 16 on a PC-98 disk)</translation>
    </message>
    <message>
        <source>the installed libnbd lacks %1</source>
        <translation>the installed libnbd lacks %1</translation>
    </message>
    <message>
        <source>%1 did not run</source>
        <translation>%1 did not run</translation>
    </message>
    <message>
        <source>%1 crashed</source>
        <translation>%1 crashed</translation>
    </message>
    <message>
        <source>the image names a file that has other names too (hard links): %1</source>
        <translation>the image names a file that has other names too (hard links): %1</translation>
    </message>
    <message>
        <source>the image names a file that belongs to another user: %1</source>
        <translation>the image names a file that belongs to another user: %1</translation>
    </message>
    <message>
        <source>this kernel cannot confine QEMU&apos;s programs (Landlock, Linux 5.13 or later), so no such image is opened</source>
        <translation>this kernel cannot confine QEMU&apos;s programs (Landlock, Linux 5.13 or later), so no such image is opened</translation>
    </message>
    <message>
        <source>cannot confine QEMU&apos;s programs: %1</source>
        <translation>cannot confine QEMU&apos;s programs: %1</translation>
    </message>
    <message>
        <source>another Tovaki has held the disk image for %1 seconds</source>
        <translation>another Tovaki has held the disk image for %1 seconds</translation>
    </message>
    <message>
        <source>a header size of %1 bytes is not a multiple of 256 from 512 bytes to 1 MiB</source>
        <translation>a header size of %1 bytes is not a multiple of 256 from 512 bytes to 1 MiB</translation>
    </message>
    <message>
        <source>takes a copy&apos;s number 1 to %1</source>
        <translation>takes a copy&apos;s number 1 to %1</translation>
    </message>
    <message>
        <source>only one domain may be given</source>
        <translation>only one domain may be given</translation>
    </message>
    <message>
        <source>no domain name given</source>
        <translation>no domain name given</translation>
    </message>
    <message>
        <source>names the connection of --domain, which is not given</source>
        <translation>names the connection of --domain, which is not given</translation>
    </message>
    <message>
        <source>the device is in use by another program</source>
        <translation>the device is in use by another program</translation>
    </message>
    <message>
        <source>not a regular file or a block device</source>
        <translation>not a regular file or a block device</translation>
    </message>
    <message>
        <source>on a block device, Tovaki opens raw disks only</source>
        <translation>on a block device, Tovaki opens raw disks only</translation>
    </message>
    <message>
        <source>cannot connect</source>
        <translation>cannot connect</translation>
    </message>
    <message>
        <source>cannot find the domain</source>
        <translation>cannot find the domain</translation>
    </message>
    <message>
        <source>it is not a domain</source>
        <translation>it is not a domain</translation>
    </message>
    <message>
        <source>the domain has no hard disk</source>
        <translation>the domain has no hard disk</translation>
    </message>
    <message>
        <source>the domain&apos;s boot disk has no source</source>
        <translation>the domain&apos;s boot disk has no source</translation>
    </message>
    <message>
        <source>cannot read the domain&apos;s state</source>
        <translation>cannot read the domain&apos;s state</translation>
    </message>
    <message>
        <source>cannot read the domain&apos;s description</source>
        <translation>cannot read the domain&apos;s description</translation>
    </message>
    <message>
        <source>cannot start the domain</source>
        <translation>cannot start the domain</translation>
    </message>
    <message>
        <source>it describes no machine</source>
        <translation>it describes no machine</translation>
    </message>
    <message>
        <source>its disk is registered outside the file (in VirtualBox.xml)</source>
        <translation>its disk is registered outside the file (in VirtualBox.xml)</translation>
    </message>
    <message>
        <source>the file is larger than Tovaki reads</source>
        <translation>the file is larger than Tovaki reads</translation>
    </message>
    <message>
        <source>not a machine file</source>
        <translation>not a machine file</translation>
    </message>
    <message>
        <source>an unterminated processing instruction</source>
        <translation>an unterminated processing instruction</translation>
    </message>
    <message>
        <source>an unterminated comment</source>
        <translation>an unterminated comment</translation>
    </message>
    <message>
        <source>an unterminated CDATA section</source>
        <translation>an unterminated CDATA section</translation>
    </message>
    <message>
        <source>a document type declaration, which Tovaki does not read</source>
        <translation>a document type declaration, which Tovaki does not read</translation>
    </message>
    <message>
        <source>a bad end tag</source>
        <translation>a bad end tag</translation>
    </message>
    <message>
        <source>an end tag that does not match</source>
        <translation>an end tag that does not match</translation>
    </message>
    <message>
        <source>a bad start tag</source>
        <translation>a bad start tag</translation>
    </message>
    <message>
        <source>too many elements</source>
        <translation>too many elements</translation>
    </message>
    <message>
        <source>an unterminated start tag</source>
        <translation>an unterminated start tag</translation>
    </message>
    <message>
        <source>a bad attribute</source>
        <translation>a bad attribute</translation>
    </message>
    <message>
        <source>a bad attribute value</source>
        <translation>a bad attribute value</translation>
    </message>
    <message>
        <source>more than one root element</source>
        <translation>more than one root element</translation>
    </message>
    <message>
        <source>elements nested too deeply</source>
        <translation>elements nested too deeply</translation>
    </message>
    <message>
        <source>the file ends inside an element</source>
        <translation>the file ends inside an element</translation>
    </message>
    <message>
        <source>no element</source>
        <translation>no element</translation>
    </message>
    <message>
        <source>text after the root element</source>
        <translation>text after the root element</translation>
    </message>
    <message>
        <source>the installed libvirt lacks %1</source>
        <translation>the installed libvirt lacks %1</translation>
    </message>
    <message>
        <source>libvirt: %1: %2</source>
        <translation>libvirt: %1: %2</translation>
    </message>
    <message>
        <source>the domain&apos;s description cannot be read: %1</source>
        <translation>the domain&apos;s description cannot be read: %1</translation>
    </message>
    <message>
        <source>the domain&apos;s boot disk is of type %1, not a file or a block device</source>
        <translation>the domain&apos;s boot disk is of type %1, not a file or a block device</translation>
    </message>
    <message>
        <source>the domain %1 is running: shut it down first, e.g. %2</source>
        <translation>the domain %1 is running: shut it down first, e.g. %2</translation>
    </message>
    <message>
        <source>the domain %1 is paused: shut it down first, e.g. %2</source>
        <translation>the domain %1 is paused: shut it down first, e.g. %2</translation>
    </message>
    <message>
        <source>the domain gives its disk the format %1, but the disk is %2</source>
        <translation>the domain gives its disk the format %1, but the disk is %2</translation>
    </message>
    <message>
        <source>the device is mounted at %1: open that folder instead, or unmount it first</source>
        <translation>the device is mounted at %1: open that folder instead, or unmount it first</translation>
    </message>
    <message>
        <source>cannot open the device: %1 (a user reaches a disk as a member of the group disk, or when udisks gives it)</source>
        <translation>cannot open the device: %1 (a user reaches a disk as a member of the group disk, or when udisks gives it)</translation>
    </message>
    <message>
        <source>the %1 machine file cannot be read: %2</source>
        <translation>the %1 machine file cannot be read: %2</translation>
    </message>
    <message>
        <source>the %1 machine has no hard disk</source>
        <translation>the %1 machine has no hard disk</translation>
    </message>
    <message>
        <source>the machine&apos;s disk %1: %2</source>
        <translation>the machine&apos;s disk %1: %2</translation>
    </message>
    <message>
        <source>the machine&apos;s disk %1 is not a regular file</source>
        <translation>the machine&apos;s disk %1 is not a regular file</translation>
    </message>
    <message>
        <source>the machine&apos;s disk %1 lies outside its folder and is not a disk image of the machine file&apos;s owner</source>
        <translation>the machine&apos;s disk %1 lies outside its folder and is not a disk image of the machine file&apos;s owner</translation>
    </message>
    <message>
        <source>the machine&apos;s disk lies outside its folder: %1</source>
        <translation>the machine&apos;s disk lies outside its folder: %1</translation>
    </message>
</context>
<context>
    <name>vcl</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>%1 ページ</source>
        <translation>%1 page</translation>
    </message>
    <message>
        <source>%2 個中 %1 番目</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>読み取り専用</source>
        <translation>read only</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>blank</translation>
    </message>
</context>
<context>
    <name>win</name>
    <message>
        <source>%1。%2</source>
        <translation>%1. %2</translation>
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
