@echo off
rem Computer startup script (Group Policy: Computer Configuration, Windows
rem Settings, Scripts, Startup) that repairs the COM+ catalog file on every
rem machine it runs on and records each machine's outcome in a log folder.
rem
rem Put catalog-restore.exe beside this script (in the policy's Scripts\Startup
rem folder, which every machine reads), and set LOG below to a folder on a
rem share. LOG ends in a backslash: it names a folder, and each machine appends
rem its line to its own file there, LOG\<COMPUTERNAME>.log, so no machine ever
rem waits for another. Startup scripts run as the machine's own account:
rem prepare the folder with prepare-logs.cmd, which makes each machine's file
rem in advance, owned by the administrators and written by that machine alone,
rem so that each machine may change its own file and no other. The folder is
rem not created by the tool. docs/deployment.md gives every step and the
rem folder's rights; docs/troubleshooting.md explains each outcome and message.
rem
rem /quiet keeps the tool from showing any box: a startup script runs hidden
rem before anyone logs on, and a box would hold the start-up until the script
rem times out. What a box would have said goes to the log instead.

setlocal
set LOG=\\fileserver\logs\catalog\

"%~dp0catalog-restore.exe" /quiet /log:"%LOG%"
rem 0: the catalog file is there (created or completed now, or present already).
rem 1: not repaired here: not Windows 2000 SP1, or an error; the log says which.
exit /b %ERRORLEVEL%
