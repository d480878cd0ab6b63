// FJsonSerializer: documents to and from text. Both directions are consumers of one event stream:
// the builder turns the reader's events into a document, a document walk turns it into the
// writer's calls, and Reformat connects reader and writer directly, with no document at all.
// None of them recurses on the machine stack, whatever the depth.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"
#include "Templates/SharedPointer.h"

class JSON_API FJsonSerializer
{
public:
    /// True, with the root's elements in order, when the reader's text is one JSON array; else
    /// false with OutArray untouched (the reader's GetErrorMessage tells a syntax fault).
    template <class CharType>
    static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader,
                            TArray<TSharedPtr<FJsonValue>>& OutArray)
    {
        return DeserializeArray(Reader, OutArray);
    }

    /// True, with the root object, when the reader's text is one JSON object; else false with
    /// OutObject untouched. Numbers are read as Number values.
    template <class CharType>
    static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader,
                            TSharedPtr<FJsonObject>& OutObject)
    {
        return DeserializeObject(Reader, OutObject);
    }

    /// Writes the object as the document's root, fields in order, and closes the writer when
    /// asked. True when a complete document was written. A null value pointer, or an object
    /// value without an object, is written as null; the engine-faithful build stops on them, and
    /// on a field named "", with a failed check, as the engine does.
    template <class CharType, class PrintPolicy>
    static bool Serialize(const TSharedRef<FJsonObject>& Object,
                          const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer,
                          bool bCloseWriter = true)
    {
        TArray<FWriteStep> Steps;
        OpenObject(*Writer, *Object, Steps);
        WriteSteps(*Writer, Steps);
        return Finish(true, *Writer, bCloseWriter);
    }

#if STANDIN_EXTRAS
    /// The object form for a pointer that may be null: false, with nothing written, for null.
    template <class CharType, class PrintPolicy>
    static bool Serialize(const TSharedPtr<FJsonObject>& Object,
                          const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer,
                          bool bCloseWriter = true)
    {
        if (Object.IsValid())
        {
            return Serialize(Object.ToSharedRef(), Writer, bCloseWriter);
        }
        return Finish(false, *Writer, bCloseWriter);
    }
#endif

    /// Writes the values as the document's root array, in order; see the object form.
    template <class CharType, class PrintPolicy>
    static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array,
                          const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer,
                          bool bCloseWriter = true)
    {
        TArray<FWriteStep> Steps;
        OpenArray(*Writer, Array, Steps);
        WriteSteps(*Writer, Steps);
        return Finish(true, *Writer, bCloseWriter);
    }

    /// Copies the reader's document into the writer event by event. The text is the one that
    /// Deserialize followed by Serialize gives, except that a name repeated within one object
    /// (ignoring the case of A-Z) is written each time, where a document keeps one field. True
    /// when the whole text was read and written; on a reader fault the writer holds the text up
    /// to the fault.
#if STANDIN_EXTRAS
    template <class CharType, class PrintPolicy>
    static bool Reformat(const TSharedRef<TJsonReader<TCHAR>>& Reader,
                         const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer,
                         bool bCloseWriter = true)
    {
        TJsonWriter<CharType, PrintPolicy>& Out = *Writer;
        TArray<bool> InObject; // per open container
        EJsonNotation Notation;
        while (Reader->ReadNext(Notation))
        {
            if (Notation == EJsonNotation::ObjectEnd || Notation == EJsonNotation::ArrayEnd)
            {
                if (InObject.Pop(false))
                {
                    Out.WriteObjectEnd();
                }
                else
                {
                    Out.WriteArrayEnd();
                }
                continue;
            }
            if (InObject.Num() != 0 && InObject.Last())
            {
                Out.WriteIdentifierPrefix(Reader->GetIdentifier());
            }
            switch (Notation)
            {
                case EJsonNotation::ObjectStart:
                    Out.WriteObjectStart();
                    InObject.Add(true);
                    break;
                case EJsonNotation::ArrayStart:
                    Out.WriteArrayStart();
                    InObject.Add(false);
                    break;
                case EJsonNotation::String:
                    Out.WriteStringValue(Reader->GetStringChars(), Reader->GetStringLength());
                    break;
                case EJsonNotation::Number:
                    Out.WriteValue(Reader->GetValueAsNumber());
                    break;
                case EJsonNotation::Boolean:
                    Out.WriteValue(Reader->GetValueAsBoolean());
                    break;
                case EJsonNotation::Null:
                    Out.WriteNull();
                    break;
                default:
                    checkNoEntry();
            }
        }
        return Finish(Reader->GetErrorKind() == EJsonParseError::None, Out, bCloseWriter);
    }
#endif

private:
    static bool DeserializeArray(const TSharedRef<TJsonReader<TCHAR>>& Reader,
                                 TArray<TSharedPtr<FJsonValue>>& OutArray);
    static bool DeserializeObject(const TSharedRef<TJsonReader<TCHAR>>& Reader,
                                  TSharedPtr<FJsonObject>& OutObject);

    /// One step of the document walk: a value to write (with its field name inside an object),
    /// or the end of the container named by Closing.
    struct FWriteStep
    {
        const FString* Identifier;
        const FJsonValue* Value;
        EJson Closing;
    };

    // The walk keeps the steps still to take on an explicit stack, children in reverse order so
    // that they pop in document order.

    template <class WriterType>
    static void OpenObject(WriterType& Writer, const FJsonObject& Object, TArray<FWriteStep>& Steps)
    {
        Writer.WriteObjectStart();
        Steps.Add({nullptr, nullptr, EJson::Object});
        // Filled from the back, one reservation for the whole object.
        const int32 Count = Object.Values.Num();
        const int32 First = Steps.AddUninitialized(Count);
        FWriteStep* Slot = Steps.GetData() + First + Count;
        for (const auto& Field : Object.Values)
        {
            *--Slot = {&Field.Key, Field.Value.Get(), EJson::None};
        }
    }

    template <class WriterType>
    static void OpenArray(WriterType& Writer, const TArray<TSharedPtr<FJsonValue>>& Array,
                          TArray<FWriteStep>& Steps)
    {
        Writer.WriteArrayStart();
        Steps.Add({nullptr, nullptr, EJson::Array});
        const int32 Count = Array.Num();
        const int32 First = Steps.AddUninitialized(Count);
        FWriteStep* Slot = Steps.GetData() + First + Count;
        for (const TSharedPtr<FJsonValue>& Element : Array)
        {
            *--Slot = {nullptr, Element.Get(), EJson::None};
        }
    }

    template <class WriterType>
    static void WriteSteps(WriterType& Writer, TArray<FWriteStep>& Steps)
    {
        while (Steps.Num() != 0)
        {
            const FWriteStep Step = Steps.Pop(false);
            if (Step.Closing == EJson::Object)
            {
                Writer.WriteObjectEnd();
                continue;
            }
            if (Step.Closing == EJson::Array)
            {
                Writer.WriteArrayEnd();
                continue;
            }
#if TESSEL_ENGINE_FAITHFUL
            // The engine takes a field named "" for a value without a name, which an object
            // refuses (a failed check), and dereferences every value and object pointer.
            if (Step.Identifier && !Step.Identifier->IsEmpty())
            {
                Writer.WriteIdentifierPrefix(*Step.Identifier);
            }
            const FJsonValue* Value = Step.Value;
            check(Value != nullptr);
            check(Value->Type != EJson::Object ||
                  static_cast<const FJsonValueObject*>(Value)->Value.IsValid());
#else
            if (Step.Identifier)
            {
                Writer.WriteIdentifierPrefix(*Step.Identifier);
            }
            const FJsonValue* Value = Step.Value;
#endif
            // A null element pointer, or an object value without an object, is written as null.
            switch (Value ? Value->Type : EJson::Null)
            {
                case EJson::String:
                {
                    const FJsonValueString* String = static_cast<const FJsonValueString*>(Value);
                    Writer.WriteStringValue(String->GetChars(), String->Length);
                    break;
                }
                case EJson::Number:
                    Writer.WriteValue(static_cast<const FJsonValueNumber*>(Value)->Value);
                    break;
                case EJson::Boolean:
                    Writer.WriteValue(static_cast<const FJsonValueBoolean*>(Value)->Value);
                    break;
                case EJson::Array:
                    OpenArray(Writer, static_cast<const FJsonValueArray*>(Value)->Value, Steps);
                    break;
                case EJson::Object:
                    if (const FJsonObject* Object =
                            static_cast<const FJsonValueObject*>(Value)->Value.Get())
                    {
                        OpenObject(Writer, *Object, Steps);
                        break;
                    }
                    Writer.WriteNull();
                    break;
                default:
                    Writer.WriteNull();
                    break;
            }
        }
    }

    template <class WriterType>
    static bool Finish(bool bWritten, WriterType& Writer, bool bCloseWriter)
    {
        const bool bComplete = bCloseWriter ? Writer.Close() : true;
        return bWritten && bComplete;
    }
};
