#include "Zarvo/Math/FunctionsAggregate.h"

namespace Zarvo
{
namespace Math
{

const char* CFunctionsComposition::GetTypeId() const
{
    return Runtime::TIdentifier<CFunctionsComposition>::Get();
}

TNFunctionsAggregate<IFunction>* CFunctionsComposition::CloneAggregate() const
{
    std::unique_ptr<CFunctionsComposition> copy(new CFunctionsComposition(m_operands.GetCount(), 1));
    CloneOperandsInto(*copy);
    return copy.release();
}

} // namespace Math
} // namespace Zarvo
