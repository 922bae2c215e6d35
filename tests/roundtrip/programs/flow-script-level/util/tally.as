package util {
    public function tally(nums:Array):String {
        if (nums.length == 0) return "empty";
        var pos:int = 0, neg:int = 0, zero:int = 0;
        for each (var n:int in nums) {
            if (n > 0) pos++;
            else if (n < 0) neg++;
            else zero++;
            if (n > 8) return "stopped at " + n + " (" + pos + "/" + neg + "/" + zero + ")";
        }
        return pos + "/" + neg + "/" + zero;
    }
}
