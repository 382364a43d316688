// Replaced by the C ABI implementation.
namespace peepster {}
