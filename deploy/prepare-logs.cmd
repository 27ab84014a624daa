@echo off
rem Prepares the log folder of startup.cmd and audit.cmd before the machines
rem first write to it: for each machine that should report, its file
rem NAME.log, made empty by you (a member of Administrators, so that the
rem Administrators group owns it) and writable by that machine's account alone.
rem With every file made in advance the machines need no right to create files
rem in the folder, and no machine can make another machine's file before that
rem machine first reports. docs/deployment.md gives the folder's rights.
rem
rem   prepare-logs.cmd MACHINES FOLDER [DOMAIN]
rem
rem MACHINES  the list of the machines, the file that catalog-report --expect
rem           reads. This script reads it simply:
rem           - every word that ends in $ is a machine's account, NAME$: the
rem             output of net group "Domain Computers" /domain, saved as it is
rem             (its header, dashed line and closing line hold no such word);
rem           - a list without such a word has one computer name a line: the
rem             first word of each line, up to a dot (a DNS name gives its
rem             first label), quotes removed; lines that start with # are left
rem             out. No name holds * or ?, as no computer name does.
rem           ANSI text, as cmd saves net group's output (not UTF-16).
rem FOLDER    the log folder, on the file server (D:\logs\catalog) or through
rem           its share (\\fileserver\logs\catalog). It must exist.
rem DOMAIN    the machines' domain (default: yours, %USERDOMAIN%).
rem
rem For each machine whose file is missing, the file is made empty and cacls
rem adds to its rights (Administrators and SYSTEM, Full Control, from the
rem folder) Write (W) for DOMAIN\NAME$: write data, append data, write
rem attributes and extended attributes, read permissions, synchronize. That
rem is what catalog-restore asks when it opens its log (GENERIC_WRITE); cacls
rem has no right to append only, so the machine may also rewrite its own
rem file, as it could when it made the file itself. A file that cacls cannot
rem give its machine (an account that does not exist) is deleted again, so
rem that a later run makes it anew. A file that is there already is left as
rem it is, rights included: run the script again for machines added to the
rem list, and it changes nothing else.
rem
rem Status: 0 when every machine of the list has its file, 1 when some file
rem could not be made, 2 when the command line, the list or the folder is
rem wrong.

setlocal EnableExtensions EnableDelayedExpansion
if "%~2"=="" goto usage
if not "%~4"=="" goto usage
set "LIST=%~1"
set "FOLDER=%~2"
set "DOMAIN=%~3"
if not defined DOMAIN set "DOMAIN=%USERDOMAIN%"
if "%FOLDER:~-1%"=="\" set "FOLDER=%FOLDER:~0,-1%"
if not exist "%LIST%" (
  echo prepare-logs: cannot read the machine list "%LIST%": there is no such file 1>&2
  exit /b 2
)
if not exist "%FOLDER%\" (
  echo prepare-logs: "%FOLDER%" is no folder: make it first, with the rights that docs\deployment.md gives 1>&2
  exit /b 2
)

set MADE=0
set THERE=0
set FAILED=0

rem A list of accounts, or one name a line?
set ACCOUNTS=
for /f "usebackq eol=# tokens=1-8" %%a in ("%LIST%") do (
  for %%w in (%%a %%b %%c %%d %%e %%f %%g %%h) do (
    set "WORD=%%w"
    call :is_account
  )
)

if not defined ACCOUNTS goto names
for /f "usebackq tokens=1-8" %%a in ("%LIST%") do (
  for %%w in (%%a %%b %%c %%d %%e %%f %%g %%h) do (
    set "WORD=%%w"
    call :account
  )
)
goto counted

:names
for /f "usebackq eol=# tokens=1 delims=.	 " %%n in ("%LIST%") do (
  set "NAME=%%~n"
  call :prepare
)

:counted
set /a ALL=MADE+THERE+FAILED
if %ALL%==0 (
  echo prepare-logs: "%LIST%" names no machine: save the output of net group "Domain Computers" /domain, or write one name a line 1>&2
  exit /b 2
)
echo prepare-logs: %MADE% made, %THERE% there already, %FAILED% failed
if %FAILED% neq 0 exit /b 1
exit /b 0

rem Whether WORD ends in $, as a machine account's name does.
:is_account
if "%WORD:~-1%"=="$" set ACCOUNTS=1
goto :eof

rem The log of the machine whose account WORD is, NAME$; any other word is
rem no name.
:account
if not "%WORD:~-1%"=="$" goto :eof
set "NAME=%WORD:~0,-1%"
call :prepare
goto :eof

rem Makes the log of the machine NAME, unless it is there.
:prepare
if not defined NAME goto :eof
set "FILE=%FOLDER%\!NAME!.log"
if exist "!FILE!" goto there
rem Appending nothing makes the file, and never empties one that appeared
rem meanwhile.
type nul >>"!FILE!"
if not exist "!FILE!" goto not_made
call cacls "!FILE!" /E /G "!DOMAIN!\!NAME!$:W" >nul
if errorlevel 1 goto not_granted
echo !NAME!.log: made, written by !DOMAIN!\!NAME!$
set /a MADE+=1
goto :eof

:there
echo !NAME!.log: there already, left as it is
set /a THERE+=1
goto :eof

:not_made
echo prepare-logs: cannot make "!FILE!": check that you may create files in the folder 1>&2
set /a FAILED+=1
goto :eof

:not_granted
del "!FILE!"
echo prepare-logs: cacls could not let !DOMAIN!\!NAME!$ write "!FILE!", so it is deleted again: check that the machine's account exists in !DOMAIN!, then run this again 1>&2
set /a FAILED+=1
goto :eof

:usage
echo usage: prepare-logs.cmd MACHINES FOLDER [DOMAIN] 1>&2
echo   makes FOLDER\NAME.log for each machine of the list MACHINES that has none, 1>&2
echo   owned by the administrators and written by DOMAIN\NAME$ alone 1>&2
exit /b 2
