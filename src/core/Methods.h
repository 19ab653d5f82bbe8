#pragma once
// A handler: a routine together with the object it runs for (what the title's
// toolkit calls a method pointer). Unlike std::function it can be compared, so
// subscriber lists can find and remove an entry again, by the whole handler or
// by its routine alone.
//
//     TiMethod<TObject*, int> handler = MakeMethod<&TiLayer::StateChanged>(this);
//     handler(sender, 2);   // calls this->StateChanged(sender, 2)
//
// A free routine taking the object as its first argument works as well:
//     TiMethod<TObject*> handler{&Routine, object};

template<class... Args>
struct TiMethod {
    using Routine = void (*)(void* data, Args... args);

    Routine Code = nullptr;
    void* Data = nullptr;

    explicit operator bool() const { return Code != nullptr; }
    // Calls the routine; an empty handler does nothing.
    void operator()(Args... args) const
    {
        if (Code)
            Code(Data, args...);
    }
    bool SameRoutine(const TiMethod& other) const { return Code == other.Code; }
    bool operator==(const TiMethod& other) const = default;
};

// The routine that calls Member on the object behind the data pointer. There is
// exactly one routine per member function, whatever object type it was made
// from, so SameRoutine holds for handlers of the same member on any objects.
template<auto Member>
struct TiMethodThunk;

template<class Class, class... Args, void (Class::*Member)(Args...)>
struct TiMethodThunk<Member> {
    using Method = TiMethod<Args...>;
    using Object = Class;
    static void Call(void* data, Args... args) { (static_cast<Class*>(data)->*Member)(args...); }
};

// A handler that calls object->Member(...).
template<auto Member, class Object>
typename TiMethodThunk<Member>::Method MakeMethod(Object* object)
{
    using Thunk = TiMethodThunk<Member>;
    // Stored as the member's own class, so Call finds the right subobject.
    auto* self = static_cast<typename Thunk::Object*>(object);
    return {&Thunk::Call, static_cast<void*>(self)};
}
