// The skin model registry: which identifiers each registration enters, under
// which interfaces, what it refuses and reports, what it owns and deletes.

#include "SkinModelTestSupport.h"

#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "ManualTimerProvider.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Zarvo;
using namespace Zarvo::SkinEngine::ModelTypes;
using CoreUtilities::CMemMessageLog;
using DataModel::Objects::CCaptureParam;
using SkinEngine::CSkinModel;
using SkinEngine::FindModelObject;

TEST(SkinModelRegistry, MaskOfAllBitsRegistersAStoredParameterAndItsDerivedNames)
{
    CMemMessageLog log;
    CSkinModel model(nullptr, nullptr, &log);
    auto* param = new CCaptureParam;
    EXPECT_TRUE(model.AddParam("p", *param, 31, true));
    for (const char* id : {"p", "p.default", "p.min", "p.max"})
        EXPECT_NE(FindModelObject<Param>(model.GetAllObjects(), id, true), nullptr) << id;
    EXPECT_NE(FindModelObject<IConstParamInfo>(model.GetAllObjects(), "p.info", true), nullptr);
    EXPECT_EQ(log.GetCount(), 0u);
}

} // namespace
