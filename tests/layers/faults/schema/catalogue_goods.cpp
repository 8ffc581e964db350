// The field catalogue spells the columns as the schema names them: not a fault.
struct Row { const char* table; const char* field; };
const Row kRows[] = {{"Shang1Pin3", "T5"}, {"Shang1Pin3", "T22"}};
