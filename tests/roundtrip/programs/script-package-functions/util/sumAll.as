package util {
    public function sumAll(first:int, ...rest):int {
        var total:int = first;
        for (var i:int = 0; i < rest.length; i++) {
            total += clamp(rest[i], -10, 10);
        }
        return total;
    }
}
