#pragma once
// The one shape in which work below the screens reports a failure: a number
// and the description to show. The screens decide how, and whether, to show it.
#include <QString>

#include <optional>
#include <utility>
#include <variant>

class QFileDevice;

struct Failure {
    long number = 0;
    QString description;
    // Number, CR LF, description: the text of the standard error box.
    QString text() const;
};

// A file's last error: its QFileDevice::FileError code and the system's description.
Failure F_FileFailure(const QFileDevice& file);

// What a step that gives back nothing else returns: nothing, or its failure.
using MaybeFailure = std::optional<Failure>;

// A value, or the failure that kept it from being made.
template <class T>
class Outcome {
public:
    Outcome(T value) : m_state(std::move(value)) {}
    Outcome(Failure failure) : m_state(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(m_state); }
    T& value() { return std::get<T>(m_state); }
    const Failure& failure() const { return std::get<Failure>(m_state); }

private:
    std::variant<T, Failure> m_state;
};
