// An argument outside the values an operation accepts, carrying the parameter's name.
#pragma once

#include <stdexcept>
#include <string>

namespace fd {

class ArgumentOutOfRange : public std::out_of_range {
  public:
    ArgumentOutOfRange(std::string paramName, const std::string& message)
        : std::out_of_range(message + " (parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

  private:
    std::string paramName_;
};

}  // namespace fd
