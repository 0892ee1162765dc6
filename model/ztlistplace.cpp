/*
 * Gives each list item its indent and marker, remembering for each depth the text column that
 * deeper items start under.
 */
#include "model/ztlistplace.h"

TZTItemPlace TZTItemPlaces::Next(const TZTBlockStep& AStep) {
    TZTItemPlace place;
    place.Marker = AStep.Block->Ordered ? std::to_string(AStep.Number) + ". " : "- ";
    place.Indent = AStep.Depth == 0 ? 0 : FTextColumn[size_t(AStep.Depth - 1)];
    FTextColumn[size_t(AStep.Depth)] = place.TextColumn();
    return place;
}
