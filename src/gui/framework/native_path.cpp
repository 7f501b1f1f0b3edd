/*
 * Converts a Qt path to the bytes of the system's encoding.
 */
#include "gui/framework/native_path.h"

#include <QFile>

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }
