/*
 * Flattens a batch's nested statements into one list of steps and patches each jump's target once
 * the index it points to is known. FlowLayout walks the statements recursively and appends steps.
 * IF and WHILE keep their Test step's index and fill in target and after once the branch or body
 * has been laid out. A stack of open loops gives BREAK and CONTINUE their destination, and GOTOs
 * are collected and resolved only after every label has been seen. Each refusal is thrown as a
 * SqlError carrying the statement's line, before any step runs.
 */
#include "sql/ControlFlow.h"

#include "catalog/AsciiCase.h"
#include "sql/Errors.h"

#include <map>
#include <set>
#include <string>

namespace standin::sql {

namespace {

// Severity 15, state 1, and the statement's own line, so the client reports where in the batch it
// was refused.
[[noreturn]] void refuse(int32_t number, const Statement& s, std::string text) {
    Message m = makeMessage(number, 15, 1, std::move(text));
    m.line = s.line;
    throw SqlError(m);
}

class FlowLayout {
public:
    std::vector<FlowStep> steps;

    void add(const Statement& s) {
        switch (s.kind) {
            case Statement::If: {
                // Assumes body[0] exists. Without ELSE, false goes just past the then-branch; with
                // ELSE, it goes past the Jump that ends the then-branch. Example: test at 0,
                // then-branch at 1, jump at 2, else at 3 gives test target 3 and jump target 4.
                const size_t test = emit(FlowStep::Test, &s);
                add(*s.body[0]);
                if (s.body.size() > 1) {
                    const size_t skipElse = emit(FlowStep::Jump, &s);
                    steps[test].target = steps.size();
                    add(*s.body[1]);
                    steps[skipElse].target = steps.size();
                } else {
                    steps[test].target = steps.size();
                }
                // In both forms after is the step following the whole IF, so a condition that
                // fails with an error skips every branch.
                steps[test].after = steps.size();
                return;
            }
            case Statement::While: {
                // The closing Jump and every CONTINUE return to top, which is the Test itself, so
                // the condition is evaluated again on each pass.
                const size_t top = steps.size();
                const size_t test = emit(FlowStep::Test, &s);
                loops_.push_back({top, {}});
                add(*s.body[0]);
                steps[emit(FlowStep::Jump, &s)].target = top;
                const size_t end = steps.size();
                steps[test].target = end;
                steps[test].after = end;
                // BREAK jumps are emitted before the loop's end is known, so they are patched
                // here. Popping afterwards means an inner loop's BREAK leaves only that loop.
                for (size_t b : loops_.back().breaks) steps[b].target = end;
                loops_.pop_back();
                return;
            }
            case Statement::Block:
                for (const auto& inner : s.body) add(*inner);
                return;
            case Statement::Break:
                if (loops_.empty())
                    refuse(135, s, "Cannot use a BREAK statement outside the scope of a WHILE statement.");
                loops_.back().breaks.push_back(emit(FlowStep::Jump, &s));
                return;
            case Statement::Continue:
                if (loops_.empty())
                    refuse(136, s, "Cannot use a CONTINUE statement outside the scope of a WHILE statement.");
                steps[emit(FlowStep::Jump, &s)].target = loops_.back().top;
                return;
            case Statement::Return:
                if (s.expr) refuse(178, s, "A RETURN statement with a return value cannot be used in this context.");
                emit(FlowStep::Stop, &s);
                return;
            case Statement::Goto:
                gotos_.emplace_back(emit(FlowStep::Jump, &s), &s);
                return;
            // A label adds no step; it names the index of the next step emitted. Names compare
            // upper-cased and are batch-wide whatever block holds them, so 'a:' and 'A:' collide.
            case Statement::Label:
                if (!labels_.emplace(upperAscii(s.label), steps.size()).second)
                    refuse(132, s,
                           "The label '" + s.label +
                               "' has already been declared. Label names must be unique within a query batch or "
                               "stored procedure.");
                return;
            case Statement::Declare:
                // declared_ is never cleared, so a name declared in any two blocks of the batch is
                // a duplicate.
                for (const auto& d : s.declarations)
                    if (!declared_.insert(upperAscii(d.first)).second)
                        refuse(134, s,
                               "The variable name '" + d.first +
                                   "' has already been declared. Variable names must be unique within a query batch "
                                   "or stored procedure.");
                emit(FlowStep::Run, &s);
                return;
            default:
                emit(FlowStep::Run, &s);
                return;
        }
    }

    // Runs after every statement is laid out, so a GOTO may jump forward to a label that appears
    // later.
    void resolveGotos() {
        for (const auto& [step, s] : gotos_) {
            const auto it = labels_.find(upperAscii(s->label));
            if (it == labels_.end())
                refuse(133, *s,
                       "A GOTO statement references the label '" + s->label + "' but the label has not been declared.");
            steps[step].target = it->second;
        }
    }

private:
    struct Loop {
        size_t top;
        std::vector<size_t> breaks;
    };
    std::vector<Loop> loops_;
    std::map<std::string, size_t> labels_;
    std::vector<std::pair<size_t, const Statement*>> gotos_;
    std::set<std::string> declared_;

    // Returns the new step's index so the caller can patch its target once the destination is
    // known; target and after start at 0.
    size_t emit(FlowStep::Kind kind, const Statement* s) {
        FlowStep f;
        f.kind = kind;
        f.stmt = s;
        steps.push_back(f);
        return steps.size() - 1;
    }
};

}  // namespace

// The first refusal ends the layout; an empty batch gives an empty list.
std::vector<FlowStep> layOutFlow(const std::vector<StmtPtr>& stmts) {
    FlowLayout layout;
    for (const auto& s : stmts) layout.add(*s);
    layout.resolveGotos();
    return std::move(layout.steps);
}

}  // namespace standin::sql
