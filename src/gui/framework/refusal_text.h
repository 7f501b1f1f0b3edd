// A refusal as the user reads it: the program's own message, then the file
// and the reason the reader gave.
#pragma once

#include <QString>
#include <string>

// "message\n\nname: reason." The reason's "DIB" reads "image"; with no
// reason, the file's name alone follows the message.
QString RefusalText(const QString& message, const QString& path, const std::string& why);
