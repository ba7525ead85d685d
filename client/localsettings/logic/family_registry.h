#pragma once
// Editor kind -> family model. The families register in family_registry.cpp, one row each.

#include <memory>
#include <vector>

#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/editor_model.h"

namespace silta {

// A family's factory: its model for `kind` (a family may serve several kinds).
using LsModelMaker = std::unique_ptr<CSiltaLocalSettingsEditorModel>(LsEditorKind kind);
using LsModelFactory = LsModelMaker*;

struct CLsFamilyEntry {
    LsEditorKind kind;
    LsModelFactory make;
};

// The kind's own model, none when its family is not registered.
std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeRegisteredEditorModel(LsEditorKind kind);
// The kind's model, else the generic one (its kind() says which was made); none only
// while not even the generic model is registered.
std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeEditorModel(LsEditorKind kind);
// Every kind with a registered model, in enum order.
std::vector<LsEditorKind> RegisteredEditorKinds();

}  // namespace silta
