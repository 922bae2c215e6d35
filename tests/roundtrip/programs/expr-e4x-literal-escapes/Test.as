// XML literals built with {expr}: values holding markup characters are escaped in text and attribute values, names come from expressions.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var label:String = "a<b & \"c\"";

        public function Test() {
            var raw:String = "x</v><w>y";
            var n:int = 7;
            var text:XML = <v>{raw}</v>;
            trace("text", text.toXMLString(), text.children().length());
            var attr:XML = <v k={label} n={n * 2}/>;
            trace("attribute", attr.@k, attr.@n, attr.toXMLString());
            var tag:String = "item";
            var named:XML = <{tag} id={n}>{label}<sub>{n + 1}</sub></{tag}>;
            trace("named", named.name(), named.@id, named.sub, named.text());
            var list:XMLList = <><a>{raw}</a><b>{n}</b></>;
            trace("list", list.length(), list[0].toXMLString(), list[1]);
            var parts:Array = [];
            for (var i:int = 0; i < 3; i++) {
                parts.push(<p i={i}>{"<" + i + ">"}</p>.toXMLString());
            }
            trace("in a loop", parts.join(" "));
            var plain:XML = <plain a="1">just &amp; text</plain>;
            trace("plain", plain.toXMLString(), plain.@a);
            var built:XML = new XML("<m>" + n + "</m>");
            trace("from a string", built.toXMLString());
        }
    }
}
