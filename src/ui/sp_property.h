// Accessor pairs of the scroll and collection views: a protected member Name_ with a virtual const
// getter and a virtual setter, one line per property so a class reads as its list of properties.
// Getters return copies. Types with commas need an alias first.
#pragma once

// The setter's parameter: a const reference to the type as a whole (for pointers too).
template <typename T>
using SPPropertyIn = const T&;

#define SP_PROPERTY(Type, Name, initial)               \
  public:                                              \
    virtual Type get##Name() const {                   \
        return Name##_;                                \
    }                                                  \
    virtual void set##Name(SPPropertyIn<Type> value) { \
        Name##_ = value;                               \
    }                                                  \
                                                       \
  protected:                                           \
    Type Name##_ = initial;
