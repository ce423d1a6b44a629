#pragma once

#include "platform/Interface.h"
#include "platform/Text.h"
#include "ui/grid/Variant.h"

#include <QFlags>

#include <functional>
#include <span>

class TPublishedObject;

/// One published property. Make it with `Field`, `Property` or `IndexedProperty`.
struct TPropInfo {
    QString Name;
    std::function<TVariant(const TPublishedObject&)> Read;
    /// Empty when the property cannot be written.
    std::function<void(TPublishedObject&, const TVariant&)> Write;
    /// "TDateTime" or "TDate" for a floating property that holds one, since C++ cannot tell them from a double.
    QString TypeName;

    TPropInfo OfType(const QString& typeName) const { return {Name, Read, Write, typeName}; }
};

/// An object whose properties can be read and written by name.
class TPublishedObject : public TInterfacedObject<IInterface>
{
public:
    virtual std::span<const TPropInfo> Published() const = 0;
};

/// A narrow text of limited length.
template <int MaxBytes = 255>
struct TShortString {
    static constexpr int Capacity = MaxBytes;
    GbkText Text;
};

/// A whole number of 64 bits that counts as a floating type.
struct TComp {
    std::int64_t Value = 0;
};

namespace detail {

/// Where a written value goes decides what stands in for a missing number.
enum class WriteTarget { Storage, Method, IndexedMethod };

/// The value, or 0 where the target takes a missing number as 0.
TVariant NumberOrZero(const TVariant& value, WriteTarget target, bool wholeNumber);
/// As many whole characters as fit.
GbkText CutToBytes(const QString& text, int maxBytes);

template <class T>
concept ShortString = requires
{
    T::Capacity;
};
template <class T>
concept FlagSet = std::same_as<T, QFlags<typename T::enum_type>>;
template <class T>
concept Ordinal = std::integral<T> || std::is_enum_v<T>;
template <class T>
concept Writable = !FlagSet<T> && !std::same_as<T, QChar>;

template <class T>
TVariant ToVariant(const T& value)
{
    if constexpr (std::same_as<T, char>)
        return GbkText::FromBytes(QByteArray(1, value)).ToString();
    else if constexpr (Ordinal<T> && sizeof(T) > sizeof(int))
        return std::int64_t(value);
    else if constexpr (Ordinal<T> || FlagSet<T>)
        return int(value);
    else if constexpr (std::same_as<T, QChar>)
        return int(value.unicode());
    else if constexpr (std::same_as<T, long double>)
        return double(value);
    else if constexpr (std::same_as<T, TComp>)
        return double(value.Value);
    else if constexpr (std::same_as<T, GbkText>)
        return value.ToString();
    else if constexpr (ShortString<T>)
        return value.Text.ToString();
    else if constexpr (std::is_pointer_v<T>)
        return std::int64_t(reinterpret_cast<std::intptr_t>(value));
    else
        return value;
}

template <class T>
T FromVariant(const TVariant& value, WriteTarget target)
{
    if (target == WriteTarget::IndexedMethod && VarIsNull(value) && !std::same_as<T, TVariant>)
        ThrowConversionError(value);

    if constexpr (std::same_as<T, char>)
        return *GbkText(VarToStr(value)).Bytes().constData();
    else if constexpr (Ordinal<T> && sizeof(T) > sizeof(int))
        return T(VarToInt64(NumberOrZero(value, target, true)));
    else if constexpr (Ordinal<T>)
        return T(VarToInt(NumberOrZero(value, target, true)));
    else if constexpr (std::floating_point<T>)
        return T(VarToFloat(NumberOrZero(value, target, false)));
    else if constexpr (std::same_as<T, TComp>)
        return {VarToInt64(NumberOrZero(value, target, false))};
    else if constexpr (std::same_as<T, Money>)
        return VarToMoney(NumberOrZero(value, target, false));
    else if constexpr (std::same_as<T, QString> || std::same_as<T, GbkText>)
        return T(VarToStr(value));
    else if constexpr (ShortString<T>)
        return {CutToBytes(VarToStr(value), T::Capacity)};
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(std::intptr_t(VarToInt64(value)));
    else
        return value;
}

template <class Class, class Reader, class Writer, class... Index>
TPropInfo Describe(const QString& name, Reader Class::*read, Writer write, Index... index)
{
    using T = std::remove_cvref_t<std::invoke_result_t<Reader Class::*, const Class&, Index...>>;
    TPropInfo info{name, [=](const TPublishedObject& object) {
                       return ToVariant<T>(std::invoke(read, static_cast<const Class&>(object), index...));
                   }};
    if constexpr (Writable<T> && std::is_member_function_pointer_v<Writer>) {
        info.Write = [=](TPublishedObject& object, const TVariant& value) {
            const auto target = sizeof...(Index) > 0 ? WriteTarget::IndexedMethod : WriteTarget::Method;
            std::invoke(write, static_cast<Class&>(object), index..., FromVariant<T>(value, target));
        };
    } else if constexpr (Writable<T> && std::same_as<Writer, Reader Class::*>) {
        if (write == read) {
            info.Write = [=](TPublishedObject& object, const TVariant& value) {
                static_cast<Class&>(object).*write = FromVariant<T>(value, WriteTarget::Storage);
            };
        }
    }
    return info;
}

} // namespace detail

/// A property that is read and written in one field.
template <class Class, class T>
TPropInfo Field(const QString& name, T Class::*field)
{
    return detail::Describe(name, field, field);
}

/// `read` and `write` are each a field or a method. A field is written only when it is also the one that is read.
template <class Class, class Reader, class Writer = std::nullptr_t>
TPropInfo Property(const QString& name, Reader Class::*read, Writer write = nullptr)
{
    return detail::Describe(name, read, write);
}

/// Both methods take `index` first, so that several properties can share them.
template <class Class, class Reader, class Writer = std::nullptr_t>
TPropInfo IndexedProperty(const QString& name, int index, Reader Class::*read, Writer write = nullptr)
{
    return detail::Describe(name, read, write, index);
}
