// Building and changing XML: namespaces and qualified names, appending and replacing children, attribute writes, XMLList iteration.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var items:Array = ["red", "green", "blue"];

        public function Test() {
            var doc:XML = <root xmlns:ui="http://example.com/ui" xmlns="http://example.com/default">
                <ui:button label="ok"/>
                <item>plain</item>
            </root>;
            var ui:Namespace = new Namespace("http://example.com/ui");
            var def:Namespace = doc.namespace();
            trace("namespaces", def.uri, ui.uri, doc.namespace("ui").uri, doc.namespaceDeclarations().length);
            trace("qualified", doc.ui::button.@label, doc.def::item, doc.ui::button.length(), doc.item.length());
            var q:QName = new QName(ui, "button");
            trace("qname", doc.elements(q).length(), q.localName, q.uri);
            var list:XML = <list/>;
            for (var i:int = 0; i < items.length; i++) {
                list.appendChild(<color index={i}>{items[i]}</color>);
            }
            list.prependChild(<first/>);
            trace("appended", list.children().length(), list.color[1], list.color.(@index == 2).text());
            list.@count = items.length;
            list.color[0].@index = "zero";
            list.color[1] = "lime";
            list.first.setName("start");
            trace("changed", list.@count, list.color[0].@index, list.color[1], list.start.length());
            delete list.color[2];
            list.appendChild(<note>{"n" + list.color.length()}</note>);
            trace("after delete", list.color.length(), list.children().length(), list.note);
            var out:Array = [];
            var colors:XMLList = list.color;
            for (var j:int = 0; j < colors.length(); j++) out.push(colors[j].toString().toUpperCase());
            trace("indexed loop", out);
            var merged:XMLList = new XMLList();
            merged += <a>1</a>;
            merged += <b>2</b>;
            merged += list.color;
            trace("xmllist concat", merged.length(), merged[3]);
            var copy:XML = list.copy();
            copy.color[0] = "changed";
            trace("copy", list.color[0], copy.color[0], copy == list);
            default xml namespace = ui;
            var made:XML = <panel><inner/></panel>;
            trace("default namespace", made.namespace().uri, made.inner.length(), made.name().localName);
            var s:XML = new XML("<p x='1'><q/></p>");
            s.q.@y = "2";
            trace("from string", s.toXMLString().replace(/\s+/g, " "));
        }
    }
}
