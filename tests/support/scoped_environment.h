#pragma once
// An environment variable set (or removed) for the life of the record, then put back.

#include <optional>
#include <string>

class ScopedVariable {
public:
    // value nullptr removes the variable.
    ScopedVariable(const char* name, const char* value);
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};
