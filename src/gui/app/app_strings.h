// The shell's string table: titles, document strings and the status bar
// prompt of every command.
#pragma once

#include <QString>

// Text of string table entry nID; empty when there is none.
QString LoadAppString(unsigned nID);

// The status bar prompt of a command (the part before the first '\n').
QString CommandPrompt(unsigned nID);
