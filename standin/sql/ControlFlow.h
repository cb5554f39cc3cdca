#pragma once
// A batch's statements laid out as one list of steps with jumps, so that IF,
// WHILE, BREAK, CONTINUE, GOTO and RETURN are only a choice of the next step.
#include "sql/Ast.h"

#include <cstddef>
#include <vector>

namespace standin::sql {

struct FlowStep {
    enum Kind {
        Run,   // runs stmt, then the next step
        Test,  // stmt's condition: true goes on, false jumps to target
        Jump,  // to target
        Stop,  // RETURN: the batch ends
    } kind = Run;
    const Statement* stmt = nullptr;
    size_t target = 0;
    // Test: where a condition that fails with an error goes (past the IF or the loop).
    size_t after = 0;
};

// Refuses what SQL Server refuses before running anything: BREAK or CONTINUE
// outside a loop (135, 136), a GOTO without its label (133), a label or a
// variable declared twice (132, 134), RETURN with a value in a batch (178).
std::vector<FlowStep> layOutFlow(const std::vector<StmtPtr>& stmts);

}  // namespace standin::sql
