#pragma once

#include "nks/NksMetadataV1.h"

#include <initializer_list>
#include <string_view>

/** Kelva's NKS content: controller pages, groups and how each parameter is shown. */

/** The record handed to the NKS object. Keeps no state. */
nks::metadata::v1::Metadata makeNksMetadata();

/** The short name a host shows for a parameter ID; empty for an ID without one. */
const char* nksShortName (std::string_view parameterId) noexcept;

/** A section referring to the given parameter IDs in order; a null ID is an empty slot. */
nks::metadata::v1::NksSection makeNksPage (const char* sectionName, std::initializer_list<const char*> parameterIds);

/** Stores a copy of the attributes for each ID, replacing an earlier entry of the same ID. */
void addNksParameterInfo (std::map<std::uint32_t, nks::metadata::v1::parameter_descriptive_info::Attributes>& info,
                          std::initializer_list<const char*> parameterIds,
                          const nks::metadata::v1::parameter_descriptive_info::Attributes& attributes);
