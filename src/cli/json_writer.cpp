/*
 * Writes JSON straight to a stream as the calls come in. Every key and value goes through
 * Separator, which uses m_first, a stack with one flag per open container, to decide on commas.
 * Nothing checks the nesting, so the caller must match each Begin with its End and pass keys
 * inside objects only.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

void CJsonWriter::Separator(const char* key)
{
    if (!m_first.empty()) {
        // The first element clears the flag and the later ones see it cleared, giving
        // {"a":1,"b":2}. At the top level the stack is empty and no comma is written.
        if (!m_first.back())
            m_out << ',';
        m_first.back() = false;
    }
    if (key)
        m_out << '"' << Escape(key) << "\":";
}

void CJsonWriter::BeginObject(const char* key)
{
    Separator(key);
    m_out << '{';
    // Pushed after Separator, which has to work on the parent's flag.
    m_first.push_back(true);
}

void CJsonWriter::EndObject()
{
    // Uncovers the parent's flag, already cleared when this object began, so the next sibling gets
    // its comma. The stack must not be empty here.
    m_first.pop_back();
    m_out << '}';
}

void CJsonWriter::BeginArray(const char* key)
{
    Separator(key);
    m_out << '[';
    m_first.push_back(true);
}

void CJsonWriter::EndArray()
{
    m_first.pop_back();
    m_out << ']';
}

void CJsonWriter::String(const char* key, const std::string& value)
{
    Separator(key);
    m_out << '"' << Escape(value) << '"';
}

void CJsonWriter::Int(const char* key, int64_t value)
{
    Separator(key);
    m_out << value;
}

std::string CJsonWriter::FloatText(float value)
{
    if (!std::isfinite(value))
        return "null"; // JSON has no NaN or infinity
    char buf[32];
    // to_chars ignores the locale, so the decimal mark is a point, as JSON requires.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void CJsonWriter::Float(const char* key, float value)
{
    Separator(key);
    m_out << FloatText(value);
}

std::string CJsonWriter::DoubleText(double value)
{
    if (!std::isfinite(value))
        return "null";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void CJsonWriter::Double(const char* key, double value)
{
    Separator(key);
    m_out << DoubleText(value);
}

void CJsonWriter::Bool(const char* key, bool value)
{
    Separator(key);
    m_out << (value ? "true" : "false");
}

void CJsonWriter::Null(const char* key)
{
    Separator(key);
    m_out << "null";
}

void CJsonWriter::FloatArray(const char* key, const std::vector<float>* values)
{
    // A null pointer gives null, while an empty vector gives [].
    if (!values) {
        Null(key);
        return;
    }
    BeginArray(key);
    for (float v : *values)
        Float(nullptr, v);
    EndArray();
}

namespace {
// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Length(const std::string& s, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 shifted by 5 is 6, so two bytes. A
    // continuation byte in this place matches nothing and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text counts as broken, which also keeps the loop below
    // within the string.
    if (n == 0 || i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return n;
}
} // namespace

std::string CJsonWriter::Escape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = Utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD"; // a path's stray byte: JSON text must be UTF-8
            // Moves on by one byte only, so a valid character right after the stray one is kept.
            ++i;
            continue;
        }
        if (n > 1) {
            // Characters beyond ASCII are copied as they are; JSON does not need them escaped.
            out.append(s, i, n);
            i += n;
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out;
}
