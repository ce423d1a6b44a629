#pragma once

#include "platform/Exception.h"

#include <atomic>
#include <concepts>
#include <string_view>
#include <utility>

/// Names an interface: a GUID in its text form, with braces and upper-case digits.
struct InterfaceId {
    std::string_view Text;

    QString ToString() const { return QString::fromLatin1(Text.data(), qsizetype(Text.size())); }
    friend constexpr bool operator==(const InterfaceId&, const InterfaceId&) = default;
};

/// The root of all interfaces. Hold one through `Ref`, and implement one through `TInterfacedObject`.
class IInterface
{
public:
    static constexpr InterfaceId IID{"{00000000-0000-0000-C000-000000000046}"};

    virtual void AddRef() noexcept = 0;
    /// Frees the object when the last reference goes.
    virtual void Release() noexcept = 0;
    /// The object if it supports that interface, else null. No reference is added.
    virtual IInterface* QueryInterface(const InterfaceId& id) noexcept = 0;

protected:
    virtual ~IInterface() = default;
};

/// Declares the parent of an interface, so that a query finds its ancestors too.
template <class Base>
class Extends : public Base
{
public:
    using Parent = Base;
};

/// A counted reference. Calling through an empty one throws, so a missing service fails its caller cleanly.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <std::derived_from<T> Derived>
    Ref(const Ref<Derived>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }
    ~Ref()
    {
        if (m_object)
            m_object->Release();
    }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* operator->() const
    {
        if (!m_object)
            throw Exception("所需的服务或对象不可用。");
        return m_object;
    }
    T& operator*() const { return *operator->(); }
    T* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    friend bool operator==(const Ref&, const Ref&) = default;

    /// The object as another interface; empty when it does not support it.
    template <class Other>
    Ref<Other> Query() const
    {
        // Some interfaces share an ID, so the ID alone does not prove the type.
        return Ref<Other>(m_object ? dynamic_cast<Other*>(m_object->QueryInterface(Other::IID)) : nullptr);
    }

    /// Like `Query`, but an object that does not support the interface is a failure. Empty stays empty.
    template <class Other>
    Ref<Other> As() const
    {
        Ref<Other> other = Query<Other>();
        if (m_object && !other)
            throw Exception("对象不支持接口" + Other::IID.ToString());
        return other;
    }

private:
    T* m_object = nullptr;
};

/// Implements the counting and the query for `Interface` and its ancestors.
template <class Interface>
class TInterfacedObject : public Interface
{
public:
    void AddRef() noexcept final { m_references.fetch_add(1, std::memory_order_relaxed); }
    // Out of line, because GCC takes two inlined releases of one object for a use after free.
    [[gnu::noinline]] void Release() noexcept final
    {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    IInterface* QueryInterface(const InterfaceId& id) noexcept final { return Covers<Interface>(id) ? this : nullptr; }

private:
    template <class Level>
    static bool Covers(const InterfaceId& id)
    {
        if constexpr (std::same_as<Level, IInterface>)
            return id == IInterface::IID;
        else
            return id == Level::IID || Covers<typename Level::Parent>(id);
    }

    std::atomic<int> m_references = 0;
};

template <class T, class... Args>
Ref<T> Make(Args&&... args)
{
    return Ref<T>(new T(std::forward<Args>(args)...));
}
