// E4X filters in the places code puts them: nested, chained, with && and || and ?: in the condition, as loop collections, in conditions, in functions without an activation.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var doc:XML = <d>
            <p k="a" n="1"><q v="x"/><q v="y"/></p>
            <p k="b" n="2"><q v="y"/></p>
            <p k="a" n="3"/>
            <p k="c" n="4"><q v="x"/></p>
        </d>;

        public function Test() {
            trace("and", doc.p.(@k == "a" && int(@n) > 1).@n);
            trace("or", doc.p.(@k == "b" || @k == "c").length());
            trace("nested", doc.p.(child("q").(@v == "x").length() > 0).@n.toXMLString().split("\n").join(","));
            trace("chained", doc.p.(@k == "a").(children().length() == 0).@n);
            var want:String = "y";
            trace("descendants", doc..q.(attribute("v") == want).length());
            trace("ternary", doc.p.(int(@n) > 2 ? @k == "c" : @k == "a").length());
            var sum:int = 0;
            for each (var p:XML in doc.p.(@k != "b")) sum += int(p.@n);
            trace("loop over filter", sum);
            if (doc.p.(@k == "z").length() == 0 && doc.p.(@k == "a").length() == 2) trace("in condition");
            trace("by kind", countKind(doc, "a"), countKind(doc, "c"), firstN(doc.p, 2));
            var lists:Array = [];
            for (var i:int = 1; i <= 4; i++) {
                if (doc.p.(int(@n) == i).child("q").length() > 0) lists.push(i);
            }
            trace("in loop", lists.join(","));
            trace("negated", doc.p.(!(@k == "a")).length(), doc.p.(!hasOwnProperty("q")).length());
        }

        private static function countKind(x:XML, k:String):int {
            return x.p.(@k == k).length();
        }

        private function firstN(list:XMLList, n:int):String {
            var picked:XMLList = list.(int(@n) <= n);
            return picked.@k.toXMLString().split("\n").join("");
        }
    }
}
