#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// The framework's own errors. Nothing lets them cross a Qt event handler:
// the application object catches them there and reports them.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& what) : std::runtime_error(what) {}
};

// A nil object was used (a null MemoryBlock read or written, a missing block).
class NilObjectException : public RuntimeException {
public:
    explicit NilObjectException(const std::string& what = "nil object")
        : RuntimeException(what) {}
};

// An index or offset lies outside the object (a MemoryBlock access past its end).
class OutOfBoundsException : public RuntimeException {
public:
    explicit OutOfBoundsException(const std::string& what = "out of bounds")
        : RuntimeException(what) {}
};

// A Dictionary was asked for a key it does not hold.
class KeyNotFoundException : public RuntimeException {
public:
    explicit KeyNotFoundException(const std::string& what = "key not found")
        : RuntimeException(what) {}
};

} // namespace fw
