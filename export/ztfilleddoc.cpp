// Copies of a document for output: a plain clone and the filled copy.
#include "export/ztfilleddoc.h"

// The event is asked first. When it is unset or returns false, the built-ins of the environment
// copied into the lambda answer.
TZTFieldResolver ZTFieldResolverWithBuiltins(TZTFieldResolver AEvent,
                                             const TZTFieldEnvironment& AEnv) {
    return [event = std::move(AEvent), env = AEnv](const std::string& AName, std::string& AValue) {
        if (event && event(AName, AValue)) return true;
        return ZTBuiltinField(AName, AValue, env);
    };
}

std::unique_ptr<TZTDocument> ZTCloneDocument(const TZTDocument& ADoc) {
    auto copy = std::make_unique<TZTDocument>();
    for (int32_t i = 0; i < ADoc.Count(); ++i)
        copy->InsertBlockObject(copy->Count(), ADoc.Blocks(i).Clone());
    return copy;
}

std::unique_ptr<TZTDocument> ZTFilledDocument(const TZTDocument& ADoc,
                                              const TZTFieldResolver& AResolver) {
    // Fields are flattened in the clone only; ADoc is not changed.
    auto filled = ZTCloneDocument(ADoc);
    ZTFlattenFields(*filled, AResolver, ZT_GAP_BLANK);
    return filled;
}
