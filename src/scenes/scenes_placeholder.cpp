namespace peepster {}
