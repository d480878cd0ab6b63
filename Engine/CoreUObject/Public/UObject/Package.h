// UPackage: the outermost object of every type; a script package ("/Script/Tessel") holds the
// types one module registers.
#pragma once

#include "UObject/Field.h"
#include "UObject/Object.h"

/// Registration function of UPackage's class.
COREUOBJECT_API UClass* Z_Construct_UClass_UPackage();

class COREUOBJECT_API UPackage : public UObject
{
    DECLARE_CLASS_INTRINSIC(UPackage, UObject, CLASS_None, CASTCLASS_UPackage,
                            TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
    using UObject::UObject;

    bool HasAnyPackageFlags(EPackageFlags Flags) const
    {
        return EnumHasAnyFlags(PackageFlags, Flags);
    }
    void SetPackageFlags(EPackageFlags Flags) { PackageFlags |= Flags; }

    /// Metadata of the package itself.
    FMetaDataMap& GetMetaData() { return MetaData; }
    const FMetaDataMap& GetMetaData() const { return MetaData; }

private:
    EPackageFlags PackageFlags = PKG_None;
    FMetaDataMap MetaData;
};
