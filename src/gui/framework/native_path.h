// File names for the core's file classes, which take the bytes the system
// calls a file by.
#pragma once

#include <QString>
#include <string>

// The path in the file system's own encoding (QFile::encodeName).
std::string NativePath(const QString& path);
