@echo off
rem Computer startup script (Group Policy: Computer Configuration, Windows
rem Settings, Scripts, Startup) that repairs the COM+ catalog file on every
rem machine it runs on and records each machine's outcome in one shared log.
rem
rem Put catalog-restore.exe beside this script (in the policy's Scripts\Startup
rem folder, which every machine reads), and set LOG below to a folder on a
rem share where every machine may create and append to files: startup scripts
rem run as the machine's own account, so give "Domain Computers" the right to
rem modify files in that folder.
rem
rem /quiet keeps the tool from showing any box: a startup script runs hidden
rem before anyone logs on, and a box would hold the start-up until the script
rem times out. What a box would have said goes to the log instead.

setlocal
set LOG=\\fileserver\logs\catalog.log

"%~dp0catalog-restore.exe" /quiet /log:"%LOG%"
rem 0: the catalog file is there (created now, or present already).
rem 1: not repaired here: not Windows 2000 SP1, or an error; the log says which.
exit /b %ERRORLEVEL%
