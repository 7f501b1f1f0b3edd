// A minimal streaming JSON writer for the reports.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class CJsonWriter {
public:
    explicit CJsonWriter(std::ostream& out) : m_out(out) {}

    void BeginObject(const char* key = nullptr);
    void EndObject();
    void BeginArray(const char* key = nullptr);
    void EndArray();
    void String(const char* key, const std::string& value);
    void Int(const char* key, int64_t value);
    void Float(const char* key, float value); // shortest text that reads back as the same float
    void Double(const char* key, double value); // shortest text that reads back as the same double
    void Bool(const char* key, bool value);
    void Null(const char* key);
    void FloatArray(const char* key, const std::vector<float>* values); // null when absent

    static std::string Escape(const std::string& s);
    static std::string FloatText(float value);
    static std::string DoubleText(double value);

private:
    void Separator(const char* key);

    std::ostream& m_out;
    std::vector<bool> m_first; // per open container: no element written yet
};
