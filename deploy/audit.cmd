@echo off
rem Computer startup script (Group Policy: Computer Configuration, Windows
rem Settings, Scripts, Startup) that audits the COM+ catalog file on every
rem machine it runs on, changing nothing, and records each machine's finding
rem in a log folder. Run it before startup.cmd repairs, and again after, to
rem learn how many machines are broken and whether any still are.
rem
rem Set up as startup.cmd: catalog-restore.exe beside this script, LOG a folder
rem on a share (ending in a backslash), each machine's file in it made by
rem prepare-logs.cmd. Each machine appends its line to LOG\<COMPUTERNAME>.log;
rem catalog-report reads the folder. docs/deployment.md gives every step.
rem
rem /verify looks at the catalog path exactly as a repair would and changes
rem nothing but the log. /quiet keeps the tool from showing any box: a startup
rem script runs hidden before anyone logs on.

setlocal
set LOG=\\fileserver\logs\catalog\

"%~dp0catalog-restore.exe" /verify /quiet /log:"%LOG%"
rem 0: the catalog file is there (present).
rem 1: not a target (not Windows 2000 SP1), or an error; the log says which.
rem 2: a repair is due: the catalog file is missing (missing) or only a part
rem    of it is there (partial).
exit /b %ERRORLEVEL%
