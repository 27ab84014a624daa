@echo off
rem A stand-in for cacls, first on PATH in the tests of deploy/prepare-logs.cmd:
rem it changes no rights. It appends its command line to calls.txt beside it,
rem with "there" or "missing" for the file it names, and fails as cacls does
rem for an account that does not exist when the account is GHOST$.
if exist %1 (echo %* there>>"%~dp0calls.txt") else (echo %* missing>>"%~dp0calls.txt")
set "GRANT=%~4"
if /i "%GRANT:~-8%"=="GHOST$:W" (
  echo No mapping between account names and security IDs was done.
  exit /b 1332
)
exit /b 0
