// The catalogue as text or as one JSON document, read from the registered functions alone: what
// the listing shows is exactly what a graph can bind to.
#include "Catalogue.h"

#include "Kismet/BlueprintAsyncActionBase.h"

#include "CommandOutput.h"
#include "Dom/JsonObject.h"
#include "Suggestion.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/UnrealType.h"

#include <algorithm>

namespace
{
// Pairs one function flag with the name that DescribeFunction writes for it.
struct FFlagName
{
    EFunctionFlags Flag;
    const TCHAR* Name;
};

// The "flags" array of the JSON listing follows this order. A flag without a row here is left out
// of that array without notice.
const FFlagName FunctionFlagNames[] = {
    {FUNC_Final, TEXT("Final")},
    {FUNC_RequiredAPI, TEXT("RequiredAPI")},
    {FUNC_BlueprintAuthorityOnly, TEXT("BlueprintAuthorityOnly")},
    {FUNC_BlueprintCosmetic, TEXT("BlueprintCosmetic")},
    {FUNC_Net, TEXT("Net")},
    {FUNC_Exec, TEXT("Exec")},
    {FUNC_Native, TEXT("Native")},
    {FUNC_Event, TEXT("Event")},
    {FUNC_Static, TEXT("Static")},
    {FUNC_Public, TEXT("Public")},
    {FUNC_Private, TEXT("Private")},
    {FUNC_Protected, TEXT("Protected")},
    {FUNC_Delegate, TEXT("Delegate")},
    {FUNC_HasOutParms, TEXT("HasOutParms")},
    {FUNC_HasDefaults, TEXT("HasDefaults")},
    {FUNC_BlueprintCallable, TEXT("BlueprintCallable")},
    {FUNC_BlueprintEvent, TEXT("BlueprintEvent")},
    {FUNC_BlueprintPure, TEXT("BlueprintPure")},
    {FUNC_EditorOnly, TEXT("EditorOnly")},
    {FUNC_Const, TEXT("Const")},
};

// A null pointer becomes JSON null, so a reader can tell a missing value from an empty one: no
// registered default gives null, while a default registered as empty text gives "".
TSharedPtr<FJsonValue> StringOrNull(const FString* Text)
{
    if (!Text)
    {
        return MakeShared<FJsonValueNull>();
    }
    return MakeShared<FJsonValueString>(*Text);
}

// Builds one element of a function's "params" array. Direction and default come from the same
// helpers as the text listing, so the two forms agree.
TSharedPtr<FJsonObject> DescribeParameter(const UFunction* Function, const FProperty* Parameter)
{
    TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetStringField(TEXT("name"), Parameter->GetName());
    Object->SetStringField(TEXT("type"), Parameter->GetCPPType());
    Object->SetStringField(TEXT("direction"), GetPinDirectionName(Parameter));
    // Constness is given beside the direction because a const reference carries the out flag yet
    // counts as an input: a const FString& pin has direction "in" and const true.
    Object->SetBoolField(TEXT("const"), Parameter->HasAnyPropertyFlags(CPF_ConstParm));
    Object->SetField(TEXT("default"), StringOrNull(FindPinDefault(Function, Parameter)));
    return Object;
}

// Builds the JSON object of one function from its registration: names, flags, parameters, then the
// raw metadata.
TSharedPtr<FJsonObject> DescribeFunction(const UFunction* Function)
{
    TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetStringField(TEXT("name"), Function->GetName());
    Object->SetStringField(TEXT("library"), Function->GetOuterUClass()->GetName());
    Object->SetField(TEXT("category"), StringOrNull(FindCategory(Function)));
    Object->SetBoolField(TEXT("pure"), Function->HasAnyFunctionFlags(FUNC_BlueprintPure));
    Object->SetBoolField(TEXT("callable"), Function->HasAnyFunctionFlags(FUNC_BlueprintCallable));
    TArray<TSharedPtr<FJsonValue>> Flags;
    for (const FFlagName& Flag : FunctionFlagNames)
    {
        if (Function->HasAnyFunctionFlags(Flag.Flag))
        {
            Flags.Add(MakeShared<FJsonValueString>(Flag.Name));
        }
    }
    Object->SetArrayField(TEXT("flags"), Flags);
    TArray<TSharedPtr<FJsonValue>> Params;
    // Parameters come first in a function's property chain, so the loop ends at the first property
    // without CPF_Parm. The return value carries that flag too and is listed among the parameters.
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        Params.Add(MakeShared<FJsonValueObject>(DescribeParameter(Function, *It)));
    }
    Object->SetArrayField(TEXT("params"), Params);
    TSharedPtr<FJsonObject> MetaData = MakeShared<FJsonObject>();
    // Every metadata entry is copied, so the category and the pins' CPP_Default_ entries show up
    // here as well as in their own fields.
    for (const FMetaDataMap::FEntry& Entry : Function->GetMetaDataMap().GetEntries())
    {
        MetaData->SetStringField(Entry.Key.ToString(), Entry.Value);
    }
    Object->SetObjectField(TEXT("metadata"), MetaData);
    return Object;
}

// Appends the text form of one function: a heading with its kind, a line for each pin, the tooltip
// lines after a bar, and the library class last. It only adds to Text, so the caller decides the
// order and the headings.
void AppendFunctionText(FString& Text, const UFunction* Function)
{
    Text.Appendf(TEXT("  %s (%s)\n"), *Function->GetName(), GetFunctionKindName(Function));
    for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
    {
        // The direction is padded to six characters, the length of "return", the longest of the
        // three words, so that the pin names line up.
        Text.Appendf(TEXT("    %-6s %s: %s"), GetPinDirectionName(*It), *It->GetName(),
                     *It->GetCPPType());
        if (It->HasAnyPropertyFlags(CPF_ConstParm))
        {
            Text += TEXT(" (const)");
        }
        // A default registered as empty text still prints " = " with nothing after it, which sets
        // it apart from a pin without a default.
        if (const FString* Default = FindPinDefault(Function, *It))
        {
            Text.Appendf(TEXT(" = %s"), **Default);
        }
        Text += TEXT("\n");
    }
    TArray<FString> TooltipLines;
    const FString& Tooltip = Function->GetMetaData(TEXT("ToolTip"));
    if (!Tooltip.IsEmpty())
    {
        // Empty lines are kept, so a tooltip's paragraph breaks survive: "a\n\nb" gives three bar
        // lines, the middle one blank.
        Tooltip.ParseIntoArray(TooltipLines, TEXT("\n"), false);
    }
    for (const FString& Line : TooltipLines)
    {
        Text.Appendf(TEXT("    | %s\n"), *Line);
    }
    Text.Appendf(TEXT("    library %s\n"), *Function->GetOuterUClass()->GetName());
}

// Collects the enum or struct a property holds and walks down through struct members and container
// elements until it reaches plain types. For an array of structs it goes from the array to its
// inner property, then to the struct, then to each member.
void AddTypesOf(const FProperty* Property, FCatalogueTypes& Types)
{
    if (const UEnum* Enum = EnumOf(Property))
    {
        Types.Enums.AddUnique(Enum);
    }
    else if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        if (!Types.Structs.Contains(StructProperty->Struct))
        {
            // The struct is recorded before its members are visited. A struct that holds an array
            // of itself is then found in the list on the second visit, and the recursion ends. It
            // also puts an outer struct ahead of the types first met inside it.
            Types.Structs.Add(StructProperty->Struct);
            for (TFieldIterator<FProperty> It(StructProperty->Struct); It; ++It)
            {
                AddTypesOf(*It, Types);
            }
        }
    }
    else if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        AddTypesOf(ArrayProperty->Inner, Types);
    }
    else if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        AddTypesOf(SetProperty->ElementProp, Types);
    }
    else if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        // Keys and values are separate properties, and either may hold an enum or a struct.
        AddTypesOf(MapProperty->KeyProp, Types);
        AddTypesOf(MapProperty->ValueProp, Types);
    }
}
} // namespace

const TArray<FCatalogueLibrary>& GetCatalogueLibraries()
{
    // Built on the first call and kept for the life of the process, so callers may hold the
    // reference. A module may have more than one row, as TesselWeb does, so module names are not
    // unique here.
    static const TArray<FCatalogueLibrary> Libraries = {
        {TEXT("Tessel"), TEXT("/Script/Tessel.TesselBPLibrary")},
        {TEXT("TesselExtras"), TEXT("/Script/TesselExtras.TesselExtrasBPLibrary")},
        // The asynchronous nodes: each class has its factories as its functions.
        {TEXT("TesselWeb"), TEXT("/Script/TesselWeb.TesselJsonRequest")},
        {TEXT("TesselWeb"), TEXT("/Script/TesselWeb.TesselJsonAsyncTask")},
    };
    return Libraries;
}

TArray<const UFunction*> GetCatalogueFunctions(const TArray<UClass*>& LibraryClasses)
{
    TArray<const UFunction*> Functions;
    for (const UClass* LibraryClass : LibraryClasses)
    {
        // Functions inherited from a parent class are left out. Otherwise those of a shared base
        // class would be listed again under each library.
        for (TFieldIterator<UFunction> It(LibraryClass, EFieldIteratorFlags::ExcludeSuper); It;
             ++It)
        {
            Functions.Add(*It);
        }
    }
    return Functions;
}

// Gathers types from parameters and return values in the order of Functions. One result is passed
// through all the calls, which is what keeps a type used by several functions from being listed
// twice.
FCatalogueTypes GetCatalogueTypes(const TArray<const UFunction*>& Functions)
{
    FCatalogueTypes Types;
    for (const UFunction* Function : Functions)
    {
        for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
        {
            AddTypesOf(*It, Types);
        }
    }
    return Types;
}

// An enum can be registered in two ways: as an enum property, or as a number that refers to an
// enum, such as a byte. Both are tried; a plain number has no enum and gives null.
const UEnum* EnumOf(const FProperty* Property)
{
    if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
    {
        return EnumProperty->GetEnum();
    }
    if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
    {
        return Numeric->GetIntPropertyEnum();
    }
    return nullptr;
}

const FString* FindCategory(const UFunction* Function)
{
    return Function->GetMetaDataMap().Find(FName(TEXT("Category")));
}

TArray<FString> GetCatalogueCategories(const TArray<const UFunction*>& Functions)
{
    TArray<FString> Categories;
    for (const UFunction* Function : Functions)
    {
        if (const FString* Category = FindCategory(Function))
        {
            Categories.AddUnique(*Category);
        }
    }
    // The comparison is by character code, so capitals sort before small letters: "Zeta" comes
    // before "alpha".
    std::sort(Categories.begin(), Categories.end(),
              [](const FString& A, const FString& B)
              { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
    return Categories;
}

// Pure is tested first because a pure function normally carries the callable flag too and would
// otherwise be reported as "callable". "native" is what remains when neither flag is set.
const TCHAR* GetFunctionKindName(const UFunction* Function)
{
    return Function->HasAnyFunctionFlags(FUNC_BlueprintPure)       ? TEXT("pure")
           : Function->HasAnyFunctionFlags(FUNC_BlueprintCallable) ? TEXT("callable")
                                                                   : TEXT("native");
}

// The return value is tested first, since IsOutputPin holds for it as well and would turn it into
// "out".
const TCHAR* GetPinDirectionName(const FProperty* Parameter)
{
    if (Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
    {
        return TEXT("return");
    }
    return IsOutputPin(Parameter) ? TEXT("out") : TEXT("in");
}

// The out flag alone does not decide, because const references carry it too: FString& is an
// output, const FString& an input.
bool IsOutputPin(const FProperty* Parameter)
{
    return Parameter->HasAnyPropertyFlags(CPF_ReturnParm) ||
           (Parameter->HasAnyPropertyFlags(CPF_OutParm) &&
            !Parameter->HasAnyPropertyFlags(CPF_ConstParm));
}

// The key is the prefix joined to the pin's name, so the default of a pin named Indent is looked
// up as CPP_Default_Indent.
const FString* FindPinDefault(const UFunction* Function, const FProperty* Parameter)
{
    return Function->GetMetaDataMap().Find(FName(TEXT("CPP_Default_") + Parameter->GetName()));
}

// Picks the functions first, then prints them in one of two forms. OutText receives the listing on
// success and the message on failure, so the caller must check the result before deciding where to
// write it.
bool DescribeCatalogue(const TArray<UClass*>& LibraryClasses, const FString& FunctionName,
                       bool bJson, FString& OutText)
{
    TArray<const UFunction*> Functions = GetCatalogueFunctions(LibraryClasses);
    if (!FunctionName.IsEmpty())
    {
        // All names are gathered before the filter runs. When nothing matches, Functions is empty
        // by then, and Suggest still needs the names to choose from.
        TArray<FString> Names;
        for (const UFunction* Function : Functions)
        {
            Names.Add(Function->GetName());
        }
        // The match is exact, including case. If two classes each have a function of this name,
        // both stay and both are described.
        Functions.RemoveAll([&FunctionName](const UFunction* Function)
                            { return !Function->GetName().Equals(FunctionName); });
        if (Functions.Num() == 0)
        {
            OutText = FString::Printf(TEXT("no function is named '%s'%s"), *FunctionName,
                                      *Suggest(FunctionName, Names));
            return false;
        }
    }
    if (bJson)
    {
        // The JSON form keeps the order of GetCatalogueFunctions and does not group; each function
        // carries its category as a field instead.
        TArray<TSharedPtr<FJsonValue>> Described;
        for (const UFunction* Function : Functions)
        {
            Described.Add(MakeShared<FJsonValueObject>(DescribeFunction(Function)));
        }
        TSharedPtr<FJsonObject> Document = MakeShared<FJsonObject>();
        Document->SetArrayField(TEXT("functions"), Described);
        OutText = PrintJsonDocument(Document);
        return true;
    }
    // As a graph editor's menu: categories in alphabetical order, each with its functions in
    // registration order; functions without a category have no node and come last.
    FString Text;
    // The categories are taken from the filtered list, so asking for one function prints only the
    // heading it belongs to.
    for (const FString& Category : GetCatalogueCategories(Functions))
    {
        Text.Appendf(TEXT("%s\n"), *Category);
        for (const UFunction* Function : Functions)
        {
            const FString* Own = FindCategory(Function);
            if (Own && Own->Equals(Category))
            {
                AppendFunctionText(Text, Function);
            }
        }
    }
    // The heading is written just before the first function without a category, so it does not
    // appear when all of them have one.
    bool bFirstUncategorised = true;
    for (const UFunction* Function : Functions)
    {
        if (!FindCategory(Function))
        {
            if (bFirstUncategorised)
            {
                Text += TEXT("(no category: not offered to graphs)\n");
                bFirstUncategorised = false;
            }
            AppendFunctionText(Text, Function);
        }
    }
    OutText = MoveTemp(Text);
    return true;
}

// Recognises a factory by its return type alone: a pointer to the async action base class or to a
// class derived from it. A function that returns nothing, or something other than an object,
// yields a null Result and so null.
const UClass* GetAsyncActionClass(const UFunction* Function)
{
    const FObjectPropertyBase* Result =
        CastField<FObjectPropertyBase>(Function->GetReturnProperty());
    return Result && Result->PropertyClass &&
                   Result->PropertyClass->IsChildOf(UBlueprintAsyncActionBase::StaticClass())
               ? Result->PropertyClass
               : nullptr;
}

TArray<const FMulticastDelegateProperty*> GetDelegates(const UClass* ActionClass)
{
    TArray<const FMulticastDelegateProperty*> Delegates;
    // Parent classes are walked too, so delegates an action inherits count as its outputs.
    // Delegates that are not BlueprintAssignable are skipped, since a graph cannot bind to them.
    for (TFieldIterator<FProperty> It(ActionClass); It; ++It)
    {
        if (const FMulticastDelegateProperty* Delegate = CastField<FMulticastDelegateProperty>(*It);
            Delegate && Delegate->HasAnyPropertyFlags(CPF_BlueprintAssignable))
        {
            Delegates.Add(Delegate);
        }
    }
    return Delegates;
}
