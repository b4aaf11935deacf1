#pragma once
// The value classes of the atmosphere model's physical quantities: each holds
// one 8-byte real in its stored unit and converts from and to the unit texts
// it knows (an unknown text means the stored unit). The class of each
// quantity (ATMLength.h, ATMPressure.h, ...) gives its unit table; this
// template gives them all the same value semantics and arithmetic.
#include <initializer_list>
#include <string>
#include <string_view>

namespace atm {

// "%f %s" of a value and a unit text, whole whatever its length.
std::string format_value(double value, std::string_view unit);

// Whether text is one of the forms.
inline bool unit_is(std::string_view text, std::initializer_list<std::string_view> forms) {
    for (auto f : forms)
        if (text == f) return true;
    return false;
}

// Units: a struct with
//   static double in(double value, std::string_view unit);   // unit -> stored
//   static double out(double stored, std::string_view unit); // stored -> unit
//   static constexpr bool class_level;  // sput, sget, the formatted get and
//                                       // division by an unsigned factor
template <class Units> class Quantity {
public:
    Quantity() = default;
    explicit Quantity(double value) : value_(value) {}
    Quantity(double value, std::string_view unit) : value_(Units::in(value, unit)) {}
    Quantity(const Quantity &) = default;
    Quantity &operator=(const Quantity &) = default;
    Quantity &operator=(double value) {
        value_ = value;
        return *this;
    }
    ~Quantity() = default;

    static double sput(double value, std::string_view unit)
        requires Units::class_level
    {
        return Units::in(value, unit);
    }
    static double sget(double value, std::string_view unit)
        requires Units::class_level
    {
        return Units::out(value, unit);
    }

    double get() const { return value_; }
    double get(std::string_view unit) const { return Units::out(value_, unit); }
    // The value in unit, printed "%f %s"; the first text is not consulted.
    std::string get(std::string_view /*form*/, std::string_view unit) const
        requires Units::class_level
    {
        return format_value(Units::out(value_, unit), unit);
    }

    Quantity operator+(const Quantity &b) const { return Quantity(value_ + b.value_); }
    Quantity operator-(const Quantity &b) const { return Quantity(value_ - b.value_); }
    Quantity operator*(double k) const { return Quantity(value_ * k); }
    Quantity operator*(float k) const { return Quantity(value_ * static_cast<double>(k)); }
    Quantity operator*(int k) const { return Quantity(value_ * static_cast<double>(k)); }
    Quantity operator/(double k) const { return Quantity(value_ / k); }
    Quantity operator/(float k) const { return Quantity(value_ / static_cast<double>(k)); }
    Quantity operator/(int k) const { return Quantity(value_ / static_cast<double>(k)); }
    Quantity operator/(unsigned int k) const
        requires Units::class_level
    {
        return Quantity(value_ / static_cast<double>(k));
    }

    bool operator<(const Quantity &b) const { return value_ < b.value_; }
    bool operator>(const Quantity &b) const { return value_ > b.value_; }
    bool operator<=(const Quantity &b) const { return value_ <= b.value_; }
    bool operator>=(const Quantity &b) const { return value_ >= b.value_; }
    bool operator==(const Quantity &b) const { return value_ == b.value_; }
    bool operator!=(const Quantity &b) const { return value_ != b.value_; }

private:
    double value_ = 0.0;
};

} // namespace atm
