#pragma once
// The snippet store as a Qt object, so that an editor bound to it hears when the host
// destroys it and never touches a freed store.
#include <QObject>

#include "assist/ztsnippets.h"

class TZTSnippetsComponent : public QObject, public TZTSnippets {
    Q_OBJECT

public:
    explicit TZTSnippetsComponent(QObject* AParent = nullptr) : QObject(AParent) {}
};
