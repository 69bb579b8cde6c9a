/*
 * Sets or removes one environment variable for a scope, remembering any previous value and putting
 * it back on destruction.
 */
#include "support/scoped_environment.h"

#include <cstdlib>

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        saved_ = old;
    }
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value)
    : ScopedVariable(name, value.c_str()) {}

ScopedVariable::~ScopedVariable() {
    // The variable is removed again when it did not exist before.
    if (saved_) {
        setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}
