#pragma once
// The value type that every procedure of the system computes with: the forms runtime's Variant,
// with its Null propagation and conversion rules.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace runtime {

// An error with its original number and description: the runtime's own (RuntimeError) and the
// database layer's (dao::DaoError). A procedure that tells or passes on a numbered error, whoever
// raised it, catches this one.
class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, const QString& description, const std::string& what);
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

// Error raised by the runtime with the original error numbers (6 overflow, 11 division by zero,
// 13 type mismatch, 91 object not set, 94 invalid use of Null, ...).
class RuntimeError : public NumberedError {
public:
    RuntimeError(int number, const QString& description);
};

// Standard descriptions of the numbers the system raises.
QString errorDescription(int number);
[[noreturn]] void raise(int number);

// Money: a 64-bit integer scaled by 10,000.
struct Currency {
    qint64 scaled = 0;
    static Currency fromDouble(double v);  // rounds half to even at the fourth decimal
    double toDouble() const { return double(scaled) / 10000.0; }
    friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
};

// VarType numbers as the forms runtime reports them.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,   // 16-bit
    Long = 3,      // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,      // days since 1899-12-30, the fraction is the time of day
    String = 8,
    Boolean = 11,  // True is -1
    Byte = 17,
    Binary = 8209, // byte array
};

class Variant {
public:
    // The cheap ones are made here, in the header: a walk makes one for every field it reads,
    // and a call to make each would cost it more than the making.
    Variant() = default;  // Empty
    Variant(bool b) : type_(VarType::Boolean), num_(b ? -1 : 0) {}
    Variant(int v) : type_(VarType::Long), num_(v) {}  // Long
    Variant(qint64 v)                                  // Long when it fits, else Double
        : type_(v >= -2147483647 - 1 && v <= 2147483647 ? VarType::Long : VarType::Double), num_(double(v)) {}
    Variant(double v) : type_(VarType::Double), num_(v) {}  // Double
    Variant(Currency c) : type_(VarType::Currency), num_(c.toDouble()), cur_(c.scaled) {}
    Variant(const QString& s) : type_(VarType::String), str_(s) {}
    // A text made for the value is taken over, not shared and let go again.
    Variant(QString&& s) noexcept : type_(VarType::String), str_(std::move(s)) {}
    Variant(const char* utf8);
    Variant(const QByteArray& bytes) : type_(VarType::Binary), bin_(bytes) {}  // Binary
    Variant(QByteArray&& bytes) noexcept : type_(VarType::Binary), bin_(std::move(bytes)) {}

    static Variant null() { return Variant(VarType::Null, 0); }
    static Variant integer(qint16 v) { return Variant(VarType::Integer, v); }
    static Variant longValue(qint32 v) { return Variant(int(v)); }
    static Variant single(float v) { return Variant(VarType::Single, v); }
    static Variant date(double serial) { return Variant(VarType::Date, serial); }
    static Variant byteValue(quint8 v) { return Variant(VarType::Byte, v); }

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumeric() const;  // numeric types, Boolean, Date and Empty
    bool isString() const { return type_ == VarType::String; }

    // Conversions with the runtime's rules; a Null raises 94, an unconvertible text 13,
    // an out-of-range value 6.
    // CStr: 15 significant digits (7 for a Single) with "E+NN" beyond, "0.5", no grouping;
    // dates "yyyy-m-d", "h:mm:ss" or "yyyy-m-d h:mm:ss"; Booleans "True"/"False".
    QString toString() const&;
    // A value about to go (Value().toString()) gives its text up instead of sharing it.
    QString toString() && { return type_ == VarType::String ? std::move(str_) : std::as_const(*this).toString(); }
    // CDbl: texts as runtime::CDbl reads them
    double toDouble() const { return holdsNumber() ? num_ : convertToDouble(); }
    qint32 toLong() const;     // CLng (halves to even)
    qint16 toInteger() const;  // CInt (halves to even)
    bool toBool() const;       // CBool: numbers, "True"/"False" and numeric texts
    // CDate, as a serial: date texts, numbers, numeric texts
    double toDate() const { return type_ == VarType::Date ? num_ : convertToDate(); }
    Currency toCurrency() const;
    QByteArray toBinary() const;

    // Raw stored value, without conversion (valid for the matching type).
    double rawNumber() const { return num_; }
    const QString& rawString() const { return str_; }

    // The text a bound control shows: Null and Empty as "", others as CStr.
    QString displayText() const;

    bool operator==(const Variant& o) const;  // same type and value (not the runtime's '=')
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    Variant(VarType type, double number) : type_(type), num_(number) {}
    // The types whose number is their value as it is (CDbl reads it without conversion).
    bool holdsNumber() const {
        switch (type_) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Date:
        case VarType::Boolean:
        case VarType::Byte:
            return true;
        default:
            return false;
        }
    }
    double convertToDouble() const;
    double convertToDate() const;

    VarType type_ = VarType::Empty;
    double num_ = 0;        // numbers, dates, booleans (-1/0)
    qint64 cur_ = 0;        // currency scaled by 10,000
    QString str_;
    QByteArray bin_;
};

}  // namespace runtime
