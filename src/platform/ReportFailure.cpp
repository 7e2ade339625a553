/*
 * Prints the line through std::cerr, with std::endl ending and flushing it.
 */
#include "platform/ReportFailure.hpp"

#include <iostream>

namespace loam {

void reportFailure(std::string_view subject, std::string_view problem)
{
    std::cerr << subject << ": " << problem << std::endl;
}

}
