/*
 * Defines the root exception and, through one macro, a family of kinds that differ in name, base
 * and standard text. A failure carries either a parameter name or an inner exception, depending on
 * the constructor used, and Describe puts these together as text. Handlers can catch a single
 * kind, a base such as ArgumentError with its descendants, or Error for them all.
 */
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Engine {

// The root of every failure that the platform and the game raise. Without a message, a failure carries its kind's
// standard text.
class Error : public std::exception {
public:
    explicit Error(std::string message, std::string parameterName = {})
        : _message(std::move(message)), _parameterName(std::move(parameterName)) {}
    Error(std::string message, std::exception_ptr inner) : _message(std::move(message)), _inner(std::move(inner)) {}

    // The pointer refers to the error's own string, so it is good only as long as the error lives.
    const char* what() const noexcept override { return _message.c_str(); }
    // Virtual, so that a failure caught as Error still reports the kind that was thrown.
    virtual const char* Kind() const { return "Error"; }
    const std::string& Message() const { return _message; }
    const std::string& ParameterName() const { return _parameterName; }
    const std::exception_ptr& Inner() const { return _inner; }

private:
    std::string _message;
    std::string _parameterName;
    std::exception_ptr _inner;
};

// The most derived kind picks the text. An ArgumentNullError without a message hands "Value cannot
// be null." to ArgumentError, which finds the message filled and leaves it alone. The macro ends
// without a semicolon, so each use supplies it.
#define ENGINE_ERROR_KIND(Name, Base, standardText)                                                         \
    class Name : public Base {                                                                              \
    public:                                                                                                 \
        explicit Name(std::string message = {}, std::string parameterName = {})                             \
            : Base(message.empty() ? standardText : std::move(message), std::move(parameterName)) {}        \
        Name(std::string message, std::exception_ptr inner) : Base(std::move(message), std::move(inner)) {} \
        const char* Kind() const override { return #Name; }                                                 \
    }

// Each use defines a class, so a base must stand above the kinds built on it.
ENGINE_ERROR_KIND(ArgumentError, Error, "Value does not fall within the expected range.");
ENGINE_ERROR_KIND(ArgumentNullError, ArgumentError, "Value cannot be null.");
ENGINE_ERROR_KIND(ArgumentOutOfRangeError, ArgumentError, "Specified argument was out of the range of valid values.");
ENGINE_ERROR_KIND(KeyNotFoundError, Error, "The given key was not present in the dictionary.");
ENGINE_ERROR_KIND(InvalidOperationError, Error, "Operation is not valid due to the current state of the object.");
// A handler for InvalidOperationError catches this one too, so where both are handled, this one
// must come first.
ENGINE_ERROR_KIND(ObjectDisposedError, InvalidOperationError, "Cannot access a disposed object.");
ENGINE_ERROR_KIND(NotSupportedError, Error, "Specified method is not supported.");
ENGINE_ERROR_KIND(NotImplementedError, Error, "The method or operation is not implemented.");
ENGINE_ERROR_KIND(IndexOutOfRangeError, Error, "Index was outside the bounds of the array.");
ENGINE_ERROR_KIND(InvalidCastError, Error, "Specified cast is not valid.");
ENGINE_ERROR_KIND(NullReferenceError, Error, "The object is missing or was destroyed.");
ENGINE_ERROR_KIND(FormatError, Error, "Input string was not in a correct format.");
ENGINE_ERROR_KIND(ArithmeticError, Error, "Overflow or underflow in the arithmetic operation.");
ENGINE_ERROR_KIND(OverflowError, ArithmeticError, "Arithmetic operation resulted in an overflow.");
ENGINE_ERROR_KIND(InvalidDataError, Error, "Found invalid data while decoding.");
ENGINE_ERROR_KIND(FileError, Error, "The file could not be used.");

// "Kind: message", with the parameter's name and the inner failures.
std::string Describe(const std::exception& error);

}
