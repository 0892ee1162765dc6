#pragma once
// Copies of a document for output: a plain clone, and the "filled" copy that the
// plain-text, HTML and filled-Markdown outputs are made from.
#include <memory>

#include "model/ztfields.h"
#include "model/ztmodel.h"

// Asks AEvent first (when set), then the built-in fields of AEnv: the resolver of
// the filled copy and of the form page.
TZTFieldResolver
ZTFieldResolverWithBuiltins(TZTFieldResolver AEvent,
                            const TZTFieldEnvironment& AEnv = ZTSystemFieldEnvironment());
// A new document holding clones of every block (without the change notification).
std::unique_ptr<TZTDocument> ZTCloneDocument(const TZTDocument& ADoc);
// A clone in which every field is resolved through AResolver (an unresolved field
// keeps its token) and every gap shows its value or ZT_GAP_BLANK.
std::unique_ptr<TZTDocument> ZTFilledDocument(const TZTDocument& ADoc,
                                              const TZTFieldResolver& AResolver);
