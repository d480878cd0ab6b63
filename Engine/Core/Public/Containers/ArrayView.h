// TArrayView: a non-owning view of contiguous elements, a pointer and an int32 count. Unlike
// std::span its size is int32 like every engine container, and it converts from TArray (also from
// TArray<T> to a view of const T) so functions can take any contiguous run without copying.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"

#include <type_traits>

/// The viewed elements belong to someone else and must outlive the view.
template <typename InElementType>
class TArrayView
{
public:
    using ElementType = InElementType;
    using SizeType = int32;

    TArrayView() = default;

    TArrayView(ElementType* InData, int32 InNum) : Data(InData), ArrayNum(InNum)
    {
        check(InNum >= 0 && (InNum == 0 || InData != nullptr));
    }

    /// From an array whose elements convert to ours by qualification only (T to const T).
    template <typename OtherElementType, typename = std::enable_if_t<std::is_convertible_v<
                                             OtherElementType (*)[], ElementType (*)[]>>>
    TArrayView(TArray<OtherElementType>& Other) : Data(Other.GetData()), ArrayNum(Other.Num())
    {
    }

    template <typename OtherElementType, typename = std::enable_if_t<std::is_convertible_v<
                                             const OtherElementType (*)[], ElementType (*)[]>>>
    TArrayView(const TArray<OtherElementType>& Other) : Data(Other.GetData()), ArrayNum(Other.Num())
    {
    }

    FORCEINLINE ElementType* GetData() const { return Data; }
    FORCEINLINE int32 Num() const { return ArrayNum; }
    FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }

    FORCEINLINE ElementType& operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return Data[Index];
    }

    FORCEINLINE ElementType* begin() const { return Data; }
    FORCEINLINE ElementType* end() const { return Data + ArrayNum; }

private:
    ElementType* Data = nullptr;
    int32 ArrayNum = 0;
};

template <typename ElementType>
FORCEINLINE TArrayView<ElementType> MakeArrayView(ElementType* Data, int32 Num)
{
    return TArrayView<ElementType>(Data, Num);
}

template <typename ElementType>
FORCEINLINE TArrayView<ElementType> MakeArrayView(TArray<ElementType>& Array)
{
    return TArrayView<ElementType>(Array);
}

template <typename ElementType>
FORCEINLINE TArrayView<const ElementType> MakeArrayView(const TArray<ElementType>& Array)
{
    return TArrayView<const ElementType>(Array);
}
