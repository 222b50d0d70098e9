// The kind rows of the curvilinear elements, their strings and their elements, which the classes
// of all three answer their slots from.
#pragma once

#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"

namespace aem {

// The kind rows of the curvilinear elements' kinds, their strings and their elements.
namespace kinds {
inline constexpr KindInfo kCuLeaky{.className = "CULeaky_c",
                                   .name = "Leaky CU",
                                   .kind = 1,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuImperm{.className = "CUImperm_c",
                                    .name = "imperm CU",
                                    .kind = 2,
                                    .groupName = "CU",
                                    .zyfonType = 0,
                                    .family = FamilyId::Curvilinear,
                                    .baseName = "CU_c"};
inline constexpr KindInfo kCuCrack{.className = "CUCrack_c",
                                   .name = "crack CU",
                                   .kind = 3,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuDrain{.className = "CUDrain_c",
                                   .name = "drain CU",
                                   .kind = 4,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuQDrain{.className = "CUQDrain_c",
                                    .name = "qdrain CU",
                                    .kind = 5,
                                    .groupName = "CU",
                                    .zyfonType = 0,
                                    .family = FamilyId::Curvilinear,
                                    .baseName = "CU_c"};
inline constexpr KindInfo kCuHead{.className = "CUHead_c",
                                  .name = "Head CU",
                                  .kind = 6,
                                  .groupName = "CU",
                                  .zyfonType = 0,
                                  .family = FamilyId::Curvilinear,
                                  .baseName = "CU_c"};
inline constexpr KindInfo kCuGiven{.className = "CUGiven_c",
                                   .name = "given CU",
                                   .kind = 7,
                                   .groupName = "CU",
                                   .zyfonType = 0,
                                   .family = FamilyId::Curvilinear,
                                   .baseName = "CU_c"};
inline constexpr KindInfo kCuLDis{.className = "CULDis_c",
                                  .name = "ldis CU",
                                  .kind = 8,
                                  .groupName = "CU",
                                  .zyfonType = 0,
                                  .family = FamilyId::Curvilinear,
                                  .baseName = "CU_c"};
inline constexpr KindInfo kCuRes{.className = "CURes_c",
                                 .name = "res CU",
                                 .kind = 9,
                                 .groupName = "CU",
                                 .zyfonType = 0,
                                 .family = FamilyId::Curvilinear,
                                 .baseName = "CU_c"};
inline constexpr KindInfo kCuMRes{.className = "CUMRes_c",
                                  .name = "mres CU",
                                  .kind = 10,
                                  .groupName = "CU",
                                  .zyfonType = 0,
                                  .family = FamilyId::Curvilinear,
                                  .baseName = "CU_c"};
inline constexpr KindInfo kCurviString{.className = "CurviString_c",
                                       .name = "string",
                                       .kind = 28,
                                       .groupName = "string",
                                       .zyfonType = 0,
                                       .family = FamilyId::Curvilinear,
                                       .baseName = "CurviString_c"};
inline constexpr KindInfo kCurviElement{.className = "CurviElement_c",
                                        .name = "curel",
                                        .kind = 29,
                                        .groupName = "curel",
                                        .zyfonType = 0,
                                        .family = FamilyId::Curvilinear,
                                        .baseName = "CurviElement_c"};
}  // namespace kinds
// Their rows in the list of every kind row.
inline constexpr KindRow kCurvilinearKinds[] = {
    {&kinds::kCuLeaky, 10}, {&kinds::kCuImperm, 20},     {&kinds::kCuCrack, 30},
    {&kinds::kCuDrain, 40}, {&kinds::kCuQDrain, 50},     {&kinds::kCuHead, 60},
    {&kinds::kCuGiven, 70}, {&kinds::kCuLDis, 80},       {&kinds::kCuRes, 90},
    {&kinds::kCuMRes, 100}, {&kinds::kCurviString, 300}, {&kinds::kCurviElement, 310}};

}  // namespace aem
