// ParseJsonAsync, LoadJsonFileAsync and SaveJsonFileAsync. Shared pointers are not thread-safe in
// the engine's default mode, so nothing the graph holds goes to the worker: parsing and loading
// take text (a copy) and hand the new value back whole; saving prints on the game thread, where
// the value lives, and only the text goes to the worker to be written.

#include "Async/Async.h"
#include "TesselWebActions.h"

UTesselJsonAsyncTask* UTesselJsonAsyncTask::Make(UObject* WorldContextObject, EWork Work)
{
    UTesselJsonAsyncTask* Action = NewObject<UTesselJsonAsyncTask>();
    Action->Work = Work;
    Action->RegisterWithGameInstance(WorldContextObject);
    return Action;
}

UTesselJsonAsyncTask* UTesselJsonAsyncTask::ParseJsonAsync(UObject* WorldContextObject,
                                                           FString JSON, bool removeAndSavePadding)
{
    UTesselJsonAsyncTask* Action = Make(WorldContextObject, EWork::Parse);
    Action->Text = MoveTemp(JSON);
    Action->bFlag = removeAndSavePadding;
    return Action;
}

UTesselJsonAsyncTask* UTesselJsonAsyncTask::LoadJsonFileAsync(UObject* WorldContextObject,
                                                              EJSONDirectoryType directoryType,
                                                              FString filePath)
{
    UTesselJsonAsyncTask* Action = Make(WorldContextObject, EWork::Load);
    Action->DirectoryType = directoryType;
    Action->FilePath = MoveTemp(filePath);
    return Action;
}

UTesselJsonAsyncTask* UTesselJsonAsyncTask::SaveJsonFileAsync(UObject* WorldContextObject,
                                                              FSJsonObject JSON,
                                                              bool removeLineBreaks,
                                                              EJSONDirectoryType directoryType,
                                                              FString filePath)
{
    UTesselJsonAsyncTask* Action = Make(WorldContextObject, EWork::Save);
    Action->SaveValue = MoveTemp(JSON);
    Action->bFlag = removeLineBreaks;
    Action->DirectoryType = directoryType;
    Action->FilePath = MoveTemp(filePath);
    return Action;
}

void UTesselJsonAsyncTask::Activate()
{
    if (Work == EWork::Save)
    {
        Text = UTesselBPLibrary::JsonObjectToString(bPrinted, SaveValue, bFlag, false);
        if (!bPrinted)
        {
            Complete(SaveValue, false);
            return;
        }
    }
    // The action outlives the work: it stays registered until Complete runs.
    Async(EAsyncExecution::ThreadPool,
          [this, Job = Work, InText = MoveTemp(Text), bPadding = bFlag, Directory = DirectoryType,
           Path = FilePath]() mutable
          {
              FSJsonObject Result;
              bool bSuccessful = false;
              if (Job == EWork::Save)
              {
                  bSuccessful = UTesselBPLibrary::writeStringToFile(Directory, InText, Path);
              }
              else
              {
                  if (Job == EWork::Load)
                  {
                      UTesselBPLibrary::readStringFromFile(Directory, Path, InText);
                      bPadding = false;
                  }
                  Result =
                      UTesselBPLibrary::JsonStringToObject(MoveTemp(InText), bPadding, bSuccessful);
              }
              AsyncTask(ENamedThreads::GameThread,
                        [this, Value = MoveTemp(Result), bSuccessful]() mutable
                        { Complete(MoveTemp(Value), bSuccessful); });
          });
}

void UTesselJsonAsyncTask::Complete(FSJsonObject Result, bool bSuccessful)
{
    check(IsInGameThread());
    Completed.Broadcast(Work == EWork::Save ? SaveValue : MoveTemp(Result), bSuccessful);
    SetReadyToDestroy();
}
