package data {
    public class Table {
        public static var names:Array = ["a", "b", "c", "d"];
        public static var size:int = names.length > 3 ? names.length * 10 : -1;
        public static var state:String = "init";
        private static var index:Object = {};
        private static var n:int = 0;

        {
            while (n < names.length) {
                index[names[n]] = n;
                n++;
            }
            try {
                if (size > 30) throw new Error("too big " + size);
                state = "small";
            } catch (e:Error) {
                state = e.message;
            } finally {
                state += "!";
            }
        }

        public static function lookup(key:String):int {
            if (key in index) return index[key];
            return -1;
        }

        public static function evens(limit:int):String {
            var out:String = "";
            var k:int = 0;
            do {
                if (k % 2) continue;
                out += k;
            } while (++k <= limit);
            return out;
        }
    }
}
