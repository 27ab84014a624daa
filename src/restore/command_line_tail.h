#pragma once

// The command-line text after the program's name, as the start-up code hands
// it to WinMain: a quoted name runs to its closing quote, an unquoted one to
// the first blank; the blanks after the name are skipped.
char* CommandLineTail(char* command_line);
